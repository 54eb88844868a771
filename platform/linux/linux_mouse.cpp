#include "platform/linux/linux_mouse.h"

#include <gtk/gtk.h>

#include <algorithm>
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
  MonitorId id = nextId_++;
  monitors_.emplace(id, Monitor{std::move(types), std::move(handler)});
  return id;
}

void LocalMonitors::remove(MonitorId monitor) { monitors_.erase(monitor); }

void LocalMonitors::hook(GdkEvent* event, gpointer self) {
  if (std::optional<MouseEventType> type = leftButtonEventType(event))
    static_cast<LocalMonitors*>(self)->notify(*type);
  gtk_main_do_event(event);
}

// A handler may remove monitors (its own included) or add new ones while this
// runs, so the monitors are looked up afresh for each call.
void LocalMonitors::notify(MouseEventType type) {
  std::vector<MonitorId> ids;
  for (const auto& [id, monitor] : monitors_) ids.push_back(id);
  for (MonitorId id : ids) {
    auto found = monitors_.find(id);
    if (found == monitors_.end()) continue;
    const std::vector<MouseEventType>& types = found->second.types;
    if (std::find(types.begin(), types.end(), type) == types.end()) continue;
    auto handler = found->second.handler;  // survives its monitor's removal during the call
    handler(type);
  }
}

}  // namespace platform::linux_mouse
