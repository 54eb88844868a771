#include "platform/linux/linux_workspace.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/linux/linux_x11.h"

namespace platform::linux_workspace {

namespace {

using linux_x11::atom;

std::optional<unsigned long> readSingle32(Window window, Atom property) {
  auto items = linux_x11::readProperty32(window, property, 0, 1);
  if (!items) return std::nullopt;
  return items->front();
}

std::optional<std::string> classOf(Window window) {
  XClassHint hint{};
  if (!XGetClassHint(linux_x11::display(), window, &hint)) return std::nullopt;
  std::optional<std::string> result;
  if (hint.res_class) result = hint.res_class;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return result;
}

// The class part of WM_CLASS stands in for a bundle identifier. A window that
// no longer exists (or never did) raises BadWindow and names no application.
std::optional<RunningApp> applicationOf(Window window) {
  RunningApp app;
  int error = linux_x11::withErrorTrap([&] {
    app.bundleId = classOf(window);
    if (std::optional<unsigned long> pid = readSingle32(window, atom("_NET_WM_PID")))
      app.pid = std::int64_t(*pid);
  });
  if (error != 0) return std::nullopt;
  return app;
}

// Nothing when the property is missing or malformed; 0 when it says None.
std::optional<Window> activeWindow(Atom activeWindowAtom) {
  return readSingle32(linux_x11::rootWindow(), activeWindowAtom);
}

}  // namespace

Workspace::Workspace() : activeWindowAtom_(atom("_NET_ACTIVE_WINDOW")) {
  GdkWindow* root = gdk_get_default_root_window();
  gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, filter, this);
}

Workspace::~Workspace() { gdk_window_remove_filter(gdk_get_default_root_window(), filter, this); }

std::optional<RunningApp> Workspace::frontApplication() const {
  std::optional<Window> window = activeWindow(activeWindowAtom_);
  if (!window || *window == None) return std::nullopt;
  return applicationOf(*window);
}

void Workspace::observeActivations(std::function<void(std::optional<RunningApp>)> handler) {
  handler_ = std::move(handler);
}

GdkFilterReturn Workspace::filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* event = static_cast<XEvent*>(xevent);
  auto* workspace = static_cast<Workspace*>(self);
  if (event->type == PropertyNotify && event->xproperty.atom == workspace->activeWindowAtom_ &&
      event->xproperty.state == PropertyNewValue)
    workspace->activeWindowChanged();
  return GDK_FILTER_CONTINUE;
}

// Openbox sets the property to None just before each real change; None is no
// activation of anything, so it is not reported.
void Workspace::activeWindowChanged() {
  if (!handler_) return;
  std::optional<Window> window = activeWindow(activeWindowAtom_);
  if (window && *window == None) return;
  handler_(window ? applicationOf(*window) : std::nullopt);
}

}  // namespace platform::linux_workspace
