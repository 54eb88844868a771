#include "platform/linux/linux_screens.h"

#include <gdk/gdk.h>

#include "platform/linux/linux_coordinates.h"

namespace platform::linux_screens {

namespace {

using linux_coordinates::convert;
using linux_coordinates::Toward;

Rect rectFrom(const GdkRectangle& r) {
  return {{double(r.x), double(r.y)}, {double(r.width), double(r.height)}};
}

GdkMonitor* primaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  return primary ? primary : gdk_display_get_monitor(display, 0);
}

Screen screenOf(GdkMonitor* monitor, Rect anchor) {
  GdkRectangle geometry, workArea;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workArea);
  return {convert(rectFrom(geometry), anchor, Toward::global),
          convert(rectFrom(workArea), anchor, Toward::global)};
}

}  // namespace

std::vector<Screen> screens() {
  GdkDisplay* display = gdk_display_get_default();
  Rect anchor = primaryX11();
  std::vector<Screen> result;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
    result.push_back(screenOf(gdk_display_get_monitor(display, i), anchor));
  return result;
}

std::optional<Screen> mainScreen() {
  GdkMonitor* monitor = primaryMonitor();
  if (!monitor) return std::nullopt;
  return screenOf(monitor, primaryX11());
}

Rect primaryX11() {
  if (GdkMonitor* monitor = primaryMonitor()) {
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    return rectFrom(geometry);
  }
  GdkWindow* root = gdk_get_default_root_window();
  return {{0, 0}, {double(gdk_window_get_width(root)), double(gdk_window_get_height(root))}};
}

int deviceScale() { return gdk_window_get_scale_factor(gdk_get_default_root_window()); }

}  // namespace platform::linux_screens
