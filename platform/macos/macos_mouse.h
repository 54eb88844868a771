#pragma once

// The pointer, and local monitors that see this process's mouse events
// before AppKit dispatches them.

#import <Foundation/Foundation.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform::macos_mouse {

Point location();
unsigned pressedButtons();  // bit 0 left, bit 1 right, then the other buttons

class LocalMonitors {
 public:
  LocalMonitors() = default;
  ~LocalMonitors();
  LocalMonitors(const LocalMonitors&) = delete;
  LocalMonitors& operator=(const LocalMonitors&) = delete;

  std::optional<MonitorId> add(const std::vector<MouseEventType>& types,
                               std::function<void(MouseEventType)> handler);
  void remove(MonitorId monitor);

 private:
  std::map<MonitorId, id> monitors_;  // AppKit's opaque monitor objects
  MonitorId nextId_ = 1;
};

}  // namespace platform::macos_mouse
