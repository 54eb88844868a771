#pragma once

// The monitors and their work areas, in the helper's global coordinates,
// and what converting to and from them needs to know of the monitors.

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform::windows {

// The primary monitor first.
std::vector<Screen> screens();
// The primary monitor, the one whose bottom-left corner is the origin, as
// the other back-ends mean it.
std::optional<Screen> mainScreen();

// The primary monitor's height in pixels.
double primaryHeight();
// The scale (DPI over 96) of the monitor; 1 where the process is not aware
// of each monitor's DPI.
double scaleOf(HMONITOR monitor);

}  // namespace platform::windows
