#include "panel/placement.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using platform::Screen;

constexpr double kWidth = 460;

// A 1440 x 900 screen whose menu bar takes the top 25 points.
const Screen kLaptop{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
// A second screen to the right of it, with a dock at the bottom.
const Screen kMonitor{{{1440, 0}, {1920, 1080}}, {{1440, 40}, {1920, 1040}}};

struct PlacementCase {
  const char* name;
  std::vector<Screen> screens;
  std::optional<Screen> main;
  Point at;
  Point topLeft;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PutsTheCornerNearThePointWithinTheVisibleFrame) {
  const auto& c = GetParam();
  EXPECT_EQ(placePanel(c.screens, c.main, c.at, kWidth), c.topLeft);
}

const Screen kSmall{{{0, 0}, {400, 300}}, {{0, 0}, {400, 300}}};

const PlacementCase kCases[] = {
    {"OffsetFromThePointer", {kLaptop}, kLaptop, {100, 500}, {64, 526}},
    {"RightAndTopBounds", {kLaptop}, kLaptop, {1400, 880}, {972, 867}},
    {"LeftBoundAndBottomReserve", {kLaptop}, kLaptop, {10, 50}, {8, 420}},
    {"UpperBoundsWinOnASmallScreen", {kSmall}, kSmall, {100, 500}, {-68, 292}},
    {"SecondScreenBoundsByItsOwnFrame", {kLaptop, kMonitor}, kLaptop, {3350, 1070}, {2892, 1072}},
    {"SecondScreenLeftEdge", {kLaptop, kMonitor}, kLaptop, {1450, 100}, {1448, 460}},
    {"RightEdgeBelongsToTheNextScreen", {kLaptop, kMonitor}, kLaptop, {1440, 500}, {1448, 526}},
    {"TopEdgeBelongsToTheScreen", {kMonitor, kLaptop}, kMonitor, {100, 900}, {64, 867}},
    {"BottomEdgeDoesNotBelong", {kLaptop}, kMonitor, {100, 0}, {1448, 460}},
    {"FirstListedOfOverlappingScreensWins", {kLaptop, kSmall}, kSmall, {100, 200}, {64, 420}},
    {"PointOnNoScreenUsesTheMainScreen", {kLaptop, kMonitor}, kMonitor, {-500, 500}, {1448, 526}},
    {"NoScreenAtAllUsesTheFallback", {}, std::nullopt, {1400, 880}, {972, 892}},
    {"NoMatchAndNoMainUsesTheFallback", {kSmall}, std::nullopt, {-10, 2000}, {8, 892}},
    {"MainScreenWithoutTheList", {}, kSmall, {100, 100}, {-68, 292}},
};

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameFromTopLeftTest, KeepsTheTopEdgeAtTheCorner) {
  EXPECT_EQ(frameFromTopLeft({64, 526}, kWidth, 132), (Rect{{64, 394}, {460, 132}}));
  EXPECT_EQ(frameFromTopLeft({64, 526}, kWidth, 560), (Rect{{64, -34}, {460, 560}}));
}

struct ReopenCase {
  const char* name;
  std::vector<Screen> screens;
  Point topLeft;
  Point reopenedAt;
};

void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

class ReopenTest : public testing::TestWithParam<ReopenCase> {};

TEST_P(ReopenTest, KeepsTheCornerOnTheScreenItWasOpenedFrom) {
  const auto& c = GetParam();
  EXPECT_EQ(placeReopenedPanel(c.screens, kLaptop, c.topLeft, kWidth), c.reopenedAt);
}

const ReopenCase kReopenCases[] = {
    {"AtItsOwnCorner", {kLaptop}, {64, 526}, {64, 526}},
    {"DraggedOffScreenComesBack", {kLaptop}, {-300, 2000}, {8, 867}},
    // The pointer that opened it there, 36 right of and 26 below the
    // corner, was on the second screen.
    {"ScreenOfThePointerBelowTheCorner", {kLaptop, kMonitor}, {1420, 500}, {1448, 500}},
};

INSTANTIATE_TEST_SUITE_P(Corners, ReopenTest, testing::ValuesIn(kReopenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
