#pragma once

// Monitors as the X server lists them, in GDK's units (logical pixels),
// which are the helper's points; the primary monitor comes first.

#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform::linux_screens {

std::vector<Screen> screens();
std::optional<Screen> mainScreen();  // the primary monitor, or the root window

// The primary monitor in X11 space, the anchor of every coordinate conversion.
Rect primaryX11();

// Xlib reports device pixels; GDK scales them down by this factor (GDK_SCALE).
int deviceScale();

}  // namespace platform::linux_screens
