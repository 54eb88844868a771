#pragma once

// The pointer, read from the X server, and a hook on this process's own mouse
// events.

#include <gdk/gdk.h>

#include <functional>
#include <vector>

#include "platform/mouse_monitor_list.h"
#include "platform/platform.h"

namespace platform::linux_mouse {

Point location();
unsigned pressedButtons();  // bit 0 left, bit 1 right, bit 2 middle

// Sees each of this process's mouse events before GTK dispatches it, then
// lets GTK dispatch it unchanged. The hook is the process's one GDK event
// handler, so it is installed once for all monitors.
class LocalMonitors {
 public:
  LocalMonitors();
  ~LocalMonitors();
  LocalMonitors(const LocalMonitors&) = delete;
  LocalMonitors& operator=(const LocalMonitors&) = delete;

  MonitorId add(std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler);
  void remove(MonitorId monitor);

 private:
  static void hook(GdkEvent* event, gpointer self);

  MouseMonitorList monitors_;
};

}  // namespace platform::linux_mouse
