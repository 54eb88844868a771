/*
 * Reads the monitors from Win32 in pixels and converts them to the helper's screens. Each query
 * enumerates them afresh, so a changed layout shows at the next call. A conversion needs two
 * facts: the primary monitor's height, the same for all monitors, and the scale of the monitor
 * being converted.
 */
#include "platform/windows/windows_screens.h"

#include <shellscalingapi.h>

#include <algorithm>

#include "platform/windows/windows_coordinates.h"

namespace platform::windows {

namespace {

// A RECT's right and bottom edges lie just outside it: left -1280 and right 0 make a width of
// 1280.
Rect rectOf(const RECT& rect) {
  return {{double(rect.left), double(rect.top)},
          {double(rect.right - rect.left), double(rect.bottom - rect.top)}};
}

struct Monitor {
  HMONITOR handle;
  MONITORINFO info;
  bool primary() const { return (info.dwFlags & MONITORINFOF_PRIMARY) != 0; }
};

BOOL CALLBACK collect(HMONITOR handle, HDC, LPRECT, LPARAM monitors) {
  Monitor monitor{handle, {}};
  // GetMonitorInfoW fails unless the size is set first. A monitor it cannot describe is left out,
  // and the enumeration goes on.
  monitor.info.cbSize = sizeof monitor.info;
  if (GetMonitorInfoW(handle, &monitor.info))
    reinterpret_cast<std::vector<Monitor>*>(monitors)->push_back(monitor);
  return TRUE;
}

std::vector<Monitor> monitors() {
  std::vector<Monitor> result;
  EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&result));
  // Stable, so the other monitors keep the system's order; mainScreen takes the front one and
  // relies on this step.
  std::stable_partition(result.begin(), result.end(), [](const Monitor& m) { return m.primary(); });
  return result;
}

Screen screenOf(const Monitor& monitor, double primaryHeight) {
  double scale = scaleOf(monitor.handle);
  return {toPoints(rectOf(monitor.info.rcMonitor), primaryHeight, scale),
          toPoints(rectOf(monitor.info.rcWork), primaryHeight, scale)};
}

}  // namespace

std::vector<Screen> screens() {
  double height = primaryHeight();
  std::vector<Screen> result;
  for (const Monitor& monitor : monitors()) result.push_back(screenOf(monitor, height));
  return result;
}

std::optional<Screen> mainScreen() {
  std::vector<Monitor> all = monitors();
  if (all.empty()) return std::nullopt;
  return screenOf(all.front(), primaryHeight());
}

// The primary monitor's top-left corner is the origin of the pixel space.
double primaryHeight() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfoW(primary, &info)) return GetSystemMetrics(SM_CYSCREEN);
  return double(info.rcMonitor.bottom - info.rcMonitor.top);
}

double scaleOf(HMONITOR monitor) {
  UINT dpiX = 0, dpiY = 0;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) return 1;
  return scaleForDpi(dpiX);
}

}  // namespace platform::windows
