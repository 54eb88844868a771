#include "tests/support/x11_test_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

void setClass(Display* display, Window window, WmClass wmClass) {
  XClassHint hint{wmClass.instance.data(), wmClass.className.data()};
  XSetClassHint(display, window, &hint);
}

void setPid(Display* display, Window window, long pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// Whether the server reports the window mapped before the timeout. The
// window's other structure events are dropped: nobody waits for them.
bool awaitMapped(Display* display, Window window, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  XEvent event;
  for (;;) {
    // Reads what the connection holds, and flushes the requests when it
    // finds nothing.
    while (XCheckWindowEvent(display, window, StructureNotifyMask, &event)) {
      if (event.type == MapNotify) return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Short slices, in case Xlib has buffered part of an event already.
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), 20)));
  }
}

}  // namespace

unsigned long createTestWindow(Display* display, const std::optional<WmClass>& wmClass,
                               std::optional<long> pid) {
  constexpr int kSide = 30;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(
      display, DefaultRootWindow(display), DisplayWidth(display, screen) - kSide - 10,
      DisplayHeight(display, screen) - kSide - 10, kSide, kSide, 0, 0, 0);
  if (wmClass) setClass(display, window, *wmClass);
  if (pid) setPid(display, window, *pid);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  if (!awaitMapped(display, window, kWindowMapTimeout)) {
    throw std::runtime_error("the X server did not map a test window within " +
                             std::to_string(kWindowMapTimeout.count()) + " ms");
  }
  return window;
}
