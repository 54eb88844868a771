#include "platform/linux/linux_mouse.h"

#include <gtk/gtk.h>

#include <optional>

#include "platform/linux/linux_coordinates.h"
#include "platform/linux/linux_screens.h"
#include "platform/linux/linux_x11.h"

namespace platform::linux_mouse {

namespace {

struct PointerState {
  int rootX = 0;
  int rootY = 0;
  unsigned mask = 0;
};

PointerState queryPointer() {
  PointerState state;
  Window root, child;
  int windowX, windowY;
  XQueryPointer(linux_x11::display(), linux_x11::rootWindow(), &root, &child, &state.rootX,
                &state.rootY, &windowX, &windowY, &state.mask);
  return state;
}

std::optional<MouseEventType> leftButtonEventType(const GdkEvent* event) {
  if (event->type == GDK_BUTTON_RELEASE && event->button.button == 1)
    return MouseEventType::leftMouseUp;
  if (event->type == GDK_MOTION_NOTIFY && (event->motion.state & GDK_BUTTON1_MASK))
    return MouseEventType::leftMouseDragged;
  return std::nullopt;
}

// What GTK installs as the handler when it starts.
void dispatchUnchanged(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

}  // namespace

Point location() {
  PointerState state = queryPointer();
  double scale = linux_screens::deviceScale();
  return linux_coordinates::convert(Point{state.rootX / scale, state.rootY / scale},
                                    linux_screens::primaryX11(), linux_coordinates::Toward::global);
}

unsigned pressedButtons() {
  unsigned mask = queryPointer().mask;
  return ((mask & Button1Mask) ? 1u : 0u) | ((mask & Button3Mask) ? 2u : 0u) |
         ((mask & Button2Mask) ? 4u : 0u);
}

LocalMonitors::LocalMonitors() { gdk_event_handler_set(hook, this, nullptr); }

LocalMonitors::~LocalMonitors() { gdk_event_handler_set(dispatchUnchanged, nullptr, nullptr); }

MonitorId LocalMonitors::add(std::vector<MouseEventType> types,
                             std::function<void(MouseEventType)> handler) {
  return monitors_.add(std::move(types), std::move(handler));
}

void LocalMonitors::remove(MonitorId monitor) { monitors_.remove(monitor); }

void LocalMonitors::hook(GdkEvent* event, gpointer self) {
  if (std::optional<MouseEventType> type = leftButtonEventType(event))
    static_cast<LocalMonitors*>(self)->monitors_.notify(*type);
  gtk_main_do_event(event);
}

}  // namespace platform::linux_mouse
