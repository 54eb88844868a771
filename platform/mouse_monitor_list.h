#pragma once

// The local mouse monitors of a back-end that hands events out itself (the
// fake, and Linux through its GDK event hook), so that both hand them out by
// the same rule: a handler may add or remove monitors, its own or others,
// while an event is handed out, and a monitor removed meanwhile does not see
// it.

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace platform {

class MouseMonitorList {
 public:
  MonitorId add(std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler) {
    MonitorId id = nextId_++;
    monitors_.emplace(id, Monitor{std::move(types), std::move(handler)});
    return id;
  }

  void remove(MonitorId monitor) { monitors_.erase(monitor); }

  std::size_t size() const { return monitors_.size(); }

  // Each monitor is looked up afresh before its call, and its handler is
  // copied so that it survives its monitor's removal during the call.
  void notify(MouseEventType type) {
    std::vector<MonitorId> ids;
    for (const auto& [id, monitor] : monitors_) ids.push_back(id);
    for (MonitorId id : ids) {
      auto found = monitors_.find(id);
      if (found == monitors_.end()) continue;
      const std::vector<MouseEventType>& types = found->second.types;
      if (std::find(types.begin(), types.end(), type) == types.end()) continue;
      auto handler = found->second.handler;
      handler(type);
    }
  }

 private:
  struct Monitor {
    std::vector<MouseEventType> types;
    std::function<void(MouseEventType)> handler;
  };

  std::map<MonitorId, Monitor> monitors_;
  MonitorId nextId_ = 1;
};

}  // namespace platform
