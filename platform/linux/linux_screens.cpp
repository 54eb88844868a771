#include "platform/linux/linux_screens.h"

#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/linux/linux_coordinates.h"
#include "platform/linux/linux_x11.h"

namespace platform::linux_screens {

namespace {

using linux_coordinates::convert;
using linux_coordinates::Toward;

// A monitor in X11 space, in GDK's units.
struct Monitor {
  Rect geometry;
  bool primary = false;
};

Rect inPoints(double x, double y, double width, double height) {
  double scale = deviceScale();
  return {{x / scale, y / scale}, {width / scale, height / scale}};
}

Monitor rootWindowAlone() {
  GdkWindow* root = gdk_get_default_root_window();
  return {{{0, 0}, {double(gdk_window_get_width(root)), double(gdk_window_get_height(root))}},
          true};
}

// The server's own list of active monitors, which window managers follow
// too, with the primary first; a server that lists none has its root window
// alone. GDK 3 builds its list from the outputs instead, and leaves out an
// output whose last probe found nothing connected even while it drives a
// monitor.
std::vector<Monitor> activeMonitors() {
  int count = 0;
  XRRMonitorInfo* infos = nullptr;
  linux_x11::withErrorTrap([&] {  // a server without RandR 1.5 refuses the request
    infos = XRRGetMonitors(linux_x11::display(), linux_x11::rootWindow(), True, &count);
  });
  std::vector<Monitor> monitors;
  for (int i = 0; infos && i < count; ++i) {
    const XRRMonitorInfo& m = infos[i];
    monitors.push_back({inPoints(m.x, m.y, m.width, m.height), m.primary != 0});
  }
  if (infos) XRRFreeMonitors(infos);
  if (monitors.empty()) return {rootWindowAlone()};
  std::stable_partition(monitors.begin(), monitors.end(),
                        [](const Monitor& m) { return m.primary; });
  monitors.front().primary = true;  // the first stands in when none is marked
  return monitors;
}

// The work area the window manager publishes for the current desktop, in
// X11 space; none without a window manager, whose last work area may still
// be on the root window.
std::optional<Rect> publishedWorkArea() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WORKAREA")))
    return std::nullopt;
  long first = 4 * long(gdk_x11_screen_get_current_desktop(screen));
  auto area = linux_x11::readProperty32(linux_x11::rootWindow(), linux_x11::atom("_NET_WORKAREA"),
                                        first, 4);
  if (!area) return std::nullopt;
  const std::vector<unsigned long>& a = *area;
  return inPoints(double(a[0]), double(a[1]), double(a[2]), double(a[3]));
}

std::optional<Rect> intersection(Rect a, Rect b) {
  double minX = std::max(a.minX(), b.minX()), maxX = std::min(a.maxX(), b.maxX());
  double minY = std::max(a.minY(), b.minY()), maxY = std::min(a.maxY(), b.maxY());
  if (minX >= maxX || minY >= maxY) return std::nullopt;
  return Rect{{minX, minY}, {maxX - minX, maxY - minY}};
}

// As GDK 3 does when the window manager publishes no work area per monitor:
// the one work area of the desktop cannot describe monitors of different
// sizes, so it bounds the primary monitor only.
Rect workArea(const Monitor& monitor) {
  std::optional<Rect> published = monitor.primary ? publishedWorkArea() : std::nullopt;
  if (!published) return monitor.geometry;
  return intersection(monitor.geometry, *published).value_or(monitor.geometry);
}

Screen screenOf(const Monitor& monitor, Rect anchor) {
  return {convert(monitor.geometry, anchor, Toward::global),
          convert(workArea(monitor), anchor, Toward::global)};
}

}  // namespace

std::vector<Screen> screens() {
  std::vector<Monitor> monitors = activeMonitors();
  std::vector<Screen> result;
  for (const Monitor& monitor : monitors)
    result.push_back(screenOf(monitor, monitors.front().geometry));
  return result;
}

std::optional<Screen> mainScreen() {
  Monitor primary = activeMonitors().front();
  return screenOf(primary, primary.geometry);
}

Rect primaryX11() { return activeMonitors().front().geometry; }

int deviceScale() { return gdk_window_get_scale_factor(gdk_get_default_root_window()); }

}  // namespace platform::linux_screens
