#include "tests/e2e/support/x11_display.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <vector>

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/x11_test_window.h"

namespace e2e {
namespace {

// Xlib's own handler ends the process on the first error. Here errors are
// expected (a window that went away, a key another client holds) and only
// counted.
int lastErrorCode = 0;

int recordError(Display*, XErrorEvent* error) {
  lastErrorCode = error->error_code;
  return 0;
}

Display* connect() {
  XSetErrorHandler(recordError);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("cannot open the X display: is DISPLAY set?");
  return display;
}

// The X error code of the requests, 0 when all went well.
template <typename Requests>
int errorOf(Display* display, Requests requests) {
  XSync(display, False);
  lastErrorCode = 0;
  requests();
  XSync(display, False);
  return lastErrorCode;
}

std::optional<std::string> classOf(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return std::nullopt;
  std::optional<std::string> result;
  if (hint.res_class) result = hint.res_class;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return result;
}

std::optional<long> pidOf(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, bytesAfter;
  unsigned char* data = nullptr;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &bytesAfter, &data) == Success &&
      format == 32 && count == 1) {
    pid = reinterpret_cast<long*>(data)[0];
  }
  if (data) XFree(data);
  return pid;
}

std::vector<Window> topLevelWindows(Display* display) {
  Window root, parent;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    windows.assign(children, children + count);
  }
  if (children) XFree(children);
  return windows;
}

// Which of Mod1..Mod5 carries Alt depends on the keymap.
unsigned altMask(Display* display) {
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned mask = 0;
  for (int row = Mod1MapIndex; row <= Mod5MapIndex && mask == 0; ++row) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      const KeyCode code = map->modifiermap[row * map->max_keypermod + i];
      if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) == XK_Alt_L) mask = 1U << row;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

X11Display::X11Display() : display_(connect()) {}

X11Display::~X11Display() { XCloseDisplay(display_); }

double X11Display::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }

double X11Display::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

XWindow X11Display::createAppWindow(const std::optional<std::string>& bundleId, long pid) {
  std::optional<WmClass> wmClass;
  if (bundleId) wmClass = WmClass{"app", *bundleId};
  return createTestWindow(display_, wmClass, pid);
}

// EWMH: the manager names a window of its own on the root and on that
// window itself, and lists what it supports.
void X11Display::publishWorkArea(const Rect& area) {
  const Window root = DefaultRootWindow(display_);
  Window check = XCreateSimpleWindow(display_, root, -10, -10, 1, 1, 0, 0, 0);
  const Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  for (const Window window : {check, root}) {
    XChangeProperty(display_, window, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  }
  Atom workArea = XInternAtom(display_, "_NET_WORKAREA", False);
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&workArea), 1);
  const long values[4] = {long(area.x), long(area.y), long(area.width), long(area.height)};
  XChangeProperty(display_, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), 4);
  XSync(display_, False);
}

std::optional<XWindow> X11Display::panelWindow(pid_t helper) {
  for (const Window window : topLevelWindows(display_)) {
    if (classOf(display_, window) == "tallo-helper" && pidOf(display_, window) == helper) {
      return window;
    }
  }
  return std::nullopt;
}

std::optional<Rect> X11Display::shownPanel(pid_t helper) {
  const auto window = panelWindow(helper);
  XWindowAttributes attributes{};
  if (!window || !XGetWindowAttributes(display_, *window, &attributes) ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, *window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return Rect{double(x), double(y), double(attributes.width), double(attributes.height)};
}

::testing::AssertionResult X11Display::awaitPanelAt(pid_t helper, const Rect& rect) {
  return awaitPanel(helper, [&](const std::optional<Rect>& shown) { return shown == rect; });
}

::testing::AssertionResult X11Display::awaitPanelShown(pid_t helper) {
  return awaitPanel(helper, [](const std::optional<Rect>& shown) { return shown.has_value(); });
}

::testing::AssertionResult X11Display::awaitPanelHidden(pid_t helper) {
  return awaitPanel(helper, [](const std::optional<Rect>& shown) { return !shown; });
}

::testing::AssertionResult X11Display::awaitPanel(
    pid_t helper, const std::function<bool(const std::optional<Rect>&)>& wanted) {
  std::optional<Rect> shown;
  if (waitUntil([&] { return wanted(shown = shownPanel(helper)); }, kReactionTimeout)) {
    return ::testing::AssertionSuccess();
  }
  if (!shown) return ::testing::AssertionFailure() << "the panel is off screen";
  return ::testing::AssertionFailure() << "the panel is at " << ::testing::PrintToString(*shown);
}

HotKeyGrab::HotKeyGrab()
    : display_(connect()),
      keycode_(XKeysymToKeycode(display_, XK_space)),
      modifiers_(altMask(display_)) {
  held_ = errorOf(display_, [&] {
            XGrabKey(display_, keycode_, modifiers_, DefaultRootWindow(display_), False,
                     GrabModeAsync, GrabModeAsync);
          }) == 0;
}

// Released and synced rather than left to the closing of the connection,
// which the server handles in its own time: whatever the test does next
// finds the key free.
HotKeyGrab::~HotKeyGrab() {
  if (held_) {
    XUngrabKey(display_, keycode_, modifiers_, DefaultRootWindow(display_));
    XSync(display_, False);
  }
  XCloseDisplay(display_);
}

}  // namespace e2e
