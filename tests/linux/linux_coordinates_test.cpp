#include "platform/linux/linux_coordinates.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using platform::linux_coordinates::convert;
using platform::linux_coordinates::Toward;

struct RectCase {
  const char* what;
  Rect primaryX11;
  Rect x11;
  Rect global;
};

const RectCase rectCases[] = {
    {"panel on the only monitor",
     {{0, 0}, {1440, 900}},
     {{100, 200}, {460, 132}},
     {{100, 568}, {460, 132}}},
    {"the primary monitor itself",
     {{0, 0}, {1440, 900}},
     {{0, 0}, {1440, 900}},
     {{0, 0}, {1440, 900}}},
    {"taller monitor right of the primary",
     {{0, 0}, {1440, 900}},
     {{1440, 0}, {1280, 1024}},
     {{1440, -124}, {1280, 1024}}},
    {"monitor left of a primary that is not at the origin",
     {{1440, 0}, {1280, 1024}},
     {{0, 0}, {1440, 900}},
     {{-1440, 124}, {1440, 900}}},
    {"primary below another monitor",
     {{0, 768}, {1024, 768}},
     {{0, 0}, {1024, 768}},
     {{0, 768}, {1024, 768}}},
    {"monitor right of a primary that starts 300 below the root window's top",
     {{0, 300}, {1400, 900}},
     {{1400, 0}, {1280, 1024}},
     {{1400, 176}, {1280, 1024}}},
    {"panel on that primary",
     {{0, 300}, {1400, 900}},
     {{64, 674}, {460, 132}},
     {{64, 394}, {460, 132}}},
    {"panel partly above the root window",
     {{0, 0}, {1440, 900}},
     {{-20, -50}, {460, 132}},
     {{-20, 818}, {460, 132}}},
};

TEST(LinuxCoordinates, RectanglesFlipAboutThePrimaryMonitorsBottomEdge) {
  for (const RectCase& c : rectCases) {
    EXPECT_EQ(convert(c.x11, c.primaryX11, Toward::global), c.global) << c.what;
    EXPECT_EQ(convert(c.global, c.primaryX11, Toward::x11), c.x11) << c.what;
  }
}

TEST(LinuxCoordinates, PointsFlipLikeRectanglesOfNoSize) {
  Rect primary{{0, 0}, {1440, 900}};
  EXPECT_EQ(convert(Point{300, 200}, primary, Toward::global), (Point{300, 700}));
  EXPECT_EQ(convert(Point{0, 900}, primary, Toward::global), (Point{0, 0}));
  EXPECT_EQ(convert(Point{300, 700}, primary, Toward::x11), (Point{300, 200}));

  Rect offsetPrimary{{1440, 0}, {1280, 1024}};
  EXPECT_EQ(convert(Point{1500, 24}, offsetPrimary, Toward::global), (Point{60, 1000}));
  EXPECT_EQ(convert(Point{60, 1000}, offsetPrimary, Toward::x11), (Point{1500, 24}));
}

}  // namespace
