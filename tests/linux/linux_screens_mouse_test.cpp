#include <gtest/gtest.h>

#include "linux_test_support.h"

namespace {

using linux_test::pumpUntil;
using linux_test::run;
using linux_test::sharedPlatform;
using platform::Point;
using platform::Rect;
using platform::Screen;

// Xvfb has one monitor and, with no window manager, no reserved work area.
TEST(LinuxScreens, TheXvfbMonitorIsTheOnlyAndMainScreen) {
  const Screen expected{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 900}}};
  EXPECT_EQ(sharedPlatform().screens(), std::vector<Screen>{expected});
  EXPECT_EQ(sharedPlatform().mainScreen(), expected);
}

TEST(LinuxMouse, LocationIsInGlobalCoordinates) {
  const struct {
    int x11X, x11Y;
    Point global;
  } cases[] = {{300, 200, {300, 700}}, {0, 0, {0, 900}}, {1439, 899, {1439, 1}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(run("xdotool mousemove " + std::to_string(c.x11X) + " " + std::to_string(c.x11Y)));
    EXPECT_EQ(sharedPlatform().mouseLocation(), c.global);
  }
}

TEST(LinuxMouse, PressedButtonsFollowTheServer) {
  ASSERT_TRUE(run("xdotool mousemove 1300 50"));  // over no window of ours
  EXPECT_EQ(sharedPlatform().pressedMouseButtons(), 0u);
  ASSERT_TRUE(run("xdotool mousedown 1"));
  EXPECT_EQ(sharedPlatform().pressedMouseButtons(), 1u);
  ASSERT_TRUE(run("xdotool mousedown 3"));
  EXPECT_EQ(sharedPlatform().pressedMouseButtons(), 3u);
  ASSERT_TRUE(run("xdotool mouseup 3 mouseup 1"));
  EXPECT_EQ(sharedPlatform().pressedMouseButtons(), 0u);
}

}  // namespace
