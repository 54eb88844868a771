#pragma once

// The pointer, and the left button watched for the panel's drag.

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/mouse_monitor_list.h"
#include "platform/platform.h"
#include "platform/windows/windows_main_loop.h"

namespace platform::windows {

Point mouseLocation();
unsigned pressedMouseButtons();  // bit 0 left, bit 1 right, bit 2 middle

// The page's mouse events go to WebView2's own windows, which belong to
// another process: no hook of this process sees them, and a low-level mouse
// hook would see every event of the desktop. So while a monitor is
// installed, a short timer compares the pointer and the left button with
// their last state and reports the drag's moves and the button's release.
class LocalMonitors {
 public:
  explicit LocalMonitors(MainLoop& loop);
  ~LocalMonitors();
  LocalMonitors(const LocalMonitors&) = delete;
  LocalMonitors& operator=(const LocalMonitors&) = delete;

  MonitorId add(std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler);
  void remove(MonitorId monitor);

 private:
  void look();
  void stopLookingWhenUnused();

  MainLoop& loop_;
  MouseMonitorList monitors_;
  std::optional<MainLoop::TimerId> timer_;
  POINT lastPosition_{};
  bool leftWasDown_ = false;
};

}  // namespace platform::windows
