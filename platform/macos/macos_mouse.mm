#include "platform/macos/macos_mouse.h"

#import <AppKit/AppKit.h>

#include "platform/macos/macos_geometry.h"

namespace platform::macos_mouse {

namespace {

NSEventMask maskOf(const std::vector<MouseEventType>& types) {
  NSEventMask mask = 0;
  for (MouseEventType type : types)
    mask |=
        type == MouseEventType::leftMouseUp ? NSEventMaskLeftMouseUp : NSEventMaskLeftMouseDragged;
  return mask;
}

// The mask lets only these two kinds of event through.
MouseEventType typeOf(NSEvent* event) {
  return event.type == NSEventTypeLeftMouseUp ? MouseEventType::leftMouseUp
                                              : MouseEventType::leftMouseDragged;
}

using EventHandler = NSEvent* (^)(NSEvent*);

// Reports each event and lets it go on unchanged. A handler may remove its
// own monitor, and with it this block, while it runs: the copy it calls
// survives that.
EventHandler passingOn(std::function<void(MouseEventType)> handler) {
  return ^NSEvent*(NSEvent* event) {
    auto deliver = handler;
    deliver(typeOf(event));
    return event;
  };
}

}  // namespace

Point location() { return macos_geometry::pointOf(NSEvent.mouseLocation); }

unsigned pressedButtons() { return unsigned(NSEvent.pressedMouseButtons); }

LocalMonitors::~LocalMonitors() {
  for (const auto& [monitorId, monitor] : monitors_) [NSEvent removeMonitor:monitor];
}

std::optional<MonitorId> LocalMonitors::add(const std::vector<MouseEventType>& types,
                                            std::function<void(MouseEventType)> handler) {
  id monitor = [NSEvent addLocalMonitorForEventsMatchingMask:maskOf(types)
                                                     handler:passingOn(std::move(handler))];
  if (!monitor) return std::nullopt;
  MonitorId monitorId = nextId_++;
  monitors_.emplace(monitorId, monitor);
  return monitorId;
}

void LocalMonitors::remove(MonitorId monitor) {
  auto found = monitors_.find(monitor);
  if (found == monitors_.end()) return;
  [NSEvent removeMonitor:found->second];
  monitors_.erase(found);
}

}  // namespace platform::macos_mouse
