#include "process/window_on_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace bench {
namespace {

// A window may vanish under our feet; it then simply is not there.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool ownedBy(Display* display, Window window, pid_t owner) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool owned =
      XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data && format == 32 && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == owner;
  if (data) XFree(data);
  return owned;
}

Window shownWindowOf(Display* display, pid_t owner) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (ownedBy(display, children[i], owner) && isViewable(display, children[i])) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

std::unique_ptr<WindowOnScreen> WindowOnScreen::findShown(pid_t owner) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display: run the benchmarks under Xvfb");
  XSetErrorHandler(ignoreErrors);
  Window window = shownWindowOf(display, owner);
  if (!window) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<WindowOnScreen>(new WindowOnScreen(display, window));
}

WindowOnScreen::WindowOnScreen(_XDisplay* display, XWindow window)
    : display_(display), window_(window) {}

WindowOnScreen::~WindowOnScreen() { XCloseDisplay(display_); }

bool WindowOnScreen::visible() const { return isViewable(display_, window_); }

bool WindowOnScreen::focused() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus != None && focus != PointerRoot && topLevelOf(focus) == window_;
}

void WindowOnScreen::focus() const {
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
}

// The window's ancestor just below the root: the focus may sit on a child.
WindowOnScreen::XWindow WindowOnScreen::topLevelOf(XWindow window) const {
  Window root = DefaultRootWindow(display_);
  while (window && window != root) {
    Window windowRoot = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &windowRoot, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return 0;
}

}  // namespace bench
