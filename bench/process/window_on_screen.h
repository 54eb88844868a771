#pragma once

#include <sys/types.h>

#include <memory>

// Xlib's own names (None, Bool, Status...) are macros that break other
// headers; only the source file sees them.
struct _XDisplay;

namespace bench {

// A program's window seen from outside, through the X server, the way a
// user sees it: on screen or not, holding the keyboard focus or not.
class WindowOnScreen {
 public:
  // The owner's top-level window that is on screen now, found by its
  // _NET_WM_PID; nothing when there is none. The window keeps its id while
  // it is hidden and shown again. Throws when there is no X display.
  static std::unique_ptr<WindowOnScreen> findShown(pid_t owner);
  ~WindowOnScreen();
  WindowOnScreen(const WindowOnScreen&) = delete;
  WindowOnScreen& operator=(const WindowOnScreen&) = delete;

  bool visible() const;
  bool focused() const;
  // Gives the window the keyboard focus, as a window manager would.
  void focus() const;

 private:
  using XWindow = unsigned long;
  WindowOnScreen(_XDisplay* display, XWindow window);
  XWindow topLevelOf(XWindow window) const;

  _XDisplay* display_;
  XWindow window_;
};

}  // namespace bench
