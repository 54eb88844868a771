#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/x11_display.h"

namespace e2e {

// The user and the window manager, played with the command line tools that
// outside scripts use too: xprop names the active window on the root, as a
// window manager would; xdotool moves the pointer, presses keys and buttons
// and moves the keyboard focus. Coordinates are in X11 space.
namespace desktop {

::testing::AssertionResult activate(XWindow window);  // _NET_ACTIVE_WINDOW
::testing::AssertionResult forgetActiveWindow();      // removes _NET_ACTIVE_WINDOW
::testing::AssertionResult focus(XWindow window);
::testing::AssertionResult movePointer(int x, int y);
::testing::AssertionResult pressKeys(const std::string& combination);  // e.g. "alt+space"
::testing::AssertionResult typeText(const std::string& text);
::testing::AssertionResult pressLeftButton();
::testing::AssertionResult releaseLeftButton();

}  // namespace desktop
}  // namespace e2e
