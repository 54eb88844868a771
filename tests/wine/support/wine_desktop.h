#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/geometry.h"
#include "tests/e2e/support/x11_display.h"

// Windows programs under Wine seen from the X server, where each of their
// top-level windows is an X window: read with xdotool, in X11 space. The
// suite runs with no window manager, so the X keyboard focus stands for the
// active window (and Wine's foreground window follows it: see wine.cpp).
namespace e2e::wine {

// The X window of the Windows window with this exact title, once there is
// one (within the start-up timeout).
std::optional<XWindow> awaitWindowTitled(const std::string& title);

// The screen's root window: given the focus, no window of Wine's has it.
XWindow rootWindow();

// The window that holds the X keyboard focus, if a window does.
std::optional<XWindow> focusedWindow();

// The rectangles of the process's windows that are on screen; the process
// is named by its Linux pid, which Wine gives its X windows (_NET_WM_PID).
std::vector<Rect> windowsOnScreen(pid_t process);

}  // namespace e2e::wine
