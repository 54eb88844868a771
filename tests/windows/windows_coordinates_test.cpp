/*
 * Checks the conversion between pixels, measured down from the top-left corner, and points,
 * measured up from the bottom-left corner of the primary monitor. Each row of kRects is tested in
 * both directions, so its two rectangles must convert into each other exactly.
 */
#include "platform/windows/windows_coordinates.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using platform::windows::scaleForDpi;
using platform::windows::toPixels;
using platform::windows::toPoints;

constexpr double kPrimaryHeight = 1080;  // pixels

struct RectCase {
  const char* name;
  Rect pixels;  // origin at the top-left corner, y down
  double scale;
  Rect points;  // origin at the bottom-left corner, y up
};

// GoogleTest calls this to show the case's name in a failure instead of its raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class WindowsCoordinatesTest : public testing::TestWithParam<RectCase> {};

TEST_P(WindowsCoordinatesTest, PixelsBecomePoints) {
  EXPECT_EQ(toPoints(GetParam().pixels, kPrimaryHeight, GetParam().scale), GetParam().points);
}

TEST_P(WindowsCoordinatesTest, PointsBecomePixels) {
  EXPECT_EQ(toPixels(GetParam().points, kPrimaryHeight, GetParam().scale), GetParam().pixels);
}

// The origin moves from the top edge to the bottom edge, so y in points is (1080 - y - height) /
// scale. PanelNearTheTopLeft: 1080 - 20 - 500 = 560. OneAndAHalfScale: (1080 - 30 - 750) / 1.5 =
// 200.
const RectCase kRects[] = {
    {"PrimaryMonitor", {{0, 0}, {1920, 1080}}, 1, {{0, 0}, {1920, 1080}}},
    {"TaskbarAtTheBottom", {{0, 0}, {1920, 1040}}, 1, {{0, 40}, {1920, 1040}}},
    {"PanelNearTheTopLeft", {{10, 20}, {380, 500}}, 1, {{10, 560}, {380, 500}}},
    {"MonitorToTheLeft", {{-1280, 0}, {1280, 1024}}, 1, {{-1280, 56}, {1280, 1024}}},
    {"MonitorAbove", {{0, -900}, {1600, 900}}, 1, {{0, 1080}, {1600, 900}}},
    {"MonitorBelow", {{0, 1080}, {1920, 1080}}, 1, {{0, -1080}, {1920, 1080}}},
    {"DoubleScale", {{100, 80}, {760, 1000}}, 2, {{50, 0}, {380, 500}}},
    {"OneAndAHalfScale", {{150, 30}, {570, 750}}, 1.5, {{100, 200}, {380, 500}}},
};

INSTANTIATE_TEST_SUITE_P(Rects, WindowsCoordinatesTest, testing::ValuesIn(kRects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsCoordinatesPointTest, APointIsARectangleOfNoSize) {
  EXPECT_EQ(toPoints(Point{300, 100}, kPrimaryHeight, 1), (Point{300, 980}));
  EXPECT_EQ(toPixels(Point{300, 980}, kPrimaryHeight, 1), (Point{300, 100}));
  // With no height to subtract, y is (1080 - 100) / 2 = 490.
  EXPECT_EQ(toPoints(Point{300, 100}, kPrimaryHeight, 2), (Point{150, 490}));
}

TEST(WindowsCoordinatesScaleTest, ScaleIsTheDpiOverNinetySix) {
  EXPECT_EQ(scaleForDpi(96), 1);
  EXPECT_EQ(scaleForDpi(144), 1.5);
  EXPECT_EQ(scaleForDpi(192), 2);
  EXPECT_EQ(scaleForDpi(0), 1);  // the system gave none
}

}  // namespace
