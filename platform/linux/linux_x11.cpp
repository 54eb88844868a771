#include "platform/linux/linux_x11.h"

#include <gdk/gdkx.h>

namespace platform::linux_x11 {

Display* display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

Window rootWindow() { return gdk_x11_get_default_root_xwindow(); }

void pushErrorTrap() { gdk_x11_display_error_trap_push(gdk_display_get_default()); }

int popErrorTrap() { return gdk_x11_display_error_trap_pop(gdk_display_get_default()); }

}  // namespace platform::linux_x11
