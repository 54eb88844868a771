#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/e2e/support/geometry.h"

// Xlib's macros (None, Bool, Status...) clash with GoogleTest's names, so
// only the source file includes Xlib.
struct _XDisplay;

namespace e2e {

// An X window id, as Xlib's Window.
using XWindow = unsigned long;

// A connection of the test's own to the X display: it plays the other
// applications on the desktop and looks at the helper's windows from
// outside. Needs DISPLAY.
class X11Display {
 public:
  X11Display();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  double screenWidth() const;
  double screenHeight() const;

  // Another application's window (see createTestWindow), whose WM_CLASS
  // class stands for its bundle identifier (none when absent) and whose
  // _NET_WM_PID names its process. It lives as long as this connection.
  XWindow createAppWindow(const std::optional<std::string>& bundleId, long pid);

  // Plays a window manager that publishes one work area, in X11 space, and
  // nothing else, for as long as this connection lives.
  void publishWorkArea(const Rect& area);

  // The panel of the helper with this pid: its toplevel window, of class
  // "tallo-helper".
  std::optional<XWindow> panelWindow(pid_t helper);
  // The panel's rectangle in X11 space while it is on screen.
  std::optional<Rect> shownPanel(pid_t helper);

  // Success once the panel is on screen (at the rectangle, in X11 space) or
  // off it; otherwise a failure that tells where it is. The X server shows,
  // moves and hides the window a little after the helper has asked it to.
  ::testing::AssertionResult awaitPanelAt(pid_t helper, const Rect& rect);
  ::testing::AssertionResult awaitPanelShown(pid_t helper);
  ::testing::AssertionResult awaitPanelHidden(pid_t helper);

 private:
  ::testing::AssertionResult awaitPanel(
      pid_t helper, const std::function<bool(const std::optional<Rect>&)>& wanted);

  _XDisplay* display_;
};

// Alt+Space, the helper's default hot key, grabbed on the root window as
// another application's hot key would be, until the object goes away.
class HotKeyGrab {
 public:
  HotKeyGrab();
  ~HotKeyGrab();
  HotKeyGrab(const HotKeyGrab&) = delete;
  HotKeyGrab& operator=(const HotKeyGrab&) = delete;

  // False when another client held the combination already.
  bool held() const { return held_; }

 private:
  _XDisplay* display_;
  int keycode_;
  unsigned modifiers_;
  bool held_ = false;
};

}  // namespace e2e
