#include "platform/linux/linux_x11.h"

#include <gdk/gdkx.h>

namespace platform::linux_x11 {

Display* display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

Window rootWindow() { return gdk_x11_get_default_root_xwindow(); }

Atom atom(const char* name) { return XInternAtom(display(), name, False); }

std::optional<std::vector<unsigned long>> readProperty32(Window window, Atom property, long first,
                                                         long count) {
  Atom type;
  int format;
  unsigned long items, bytesAfter;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(display(), window, property, first, count, False, AnyPropertyType,
                                  &type, &format, &items, &bytesAfter, &data);
  std::optional<std::vector<unsigned long>> values;
  if (status == Success && format == 32 && items == static_cast<unsigned long>(count)) {
    auto* longs = reinterpret_cast<unsigned long*>(data);  // Xlib hands 32-bit items as longs
    values.emplace(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

void pushErrorTrap() { gdk_x11_display_error_trap_push(gdk_display_get_default()); }

int popErrorTrap() { return gdk_x11_display_error_trap_pop(gdk_display_get_default()); }

}  // namespace platform::linux_x11
