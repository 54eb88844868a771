#pragma once

// X11 puts the origin at the top-left corner of the root window, y growing
// downwards; the helper's global space puts it at the bottom-left corner of
// the primary monitor, y growing upwards. This is the one place that crosses
// between the two.

#include "platform/geometry.h"

namespace platform::linux_coordinates {

enum class Toward { global, x11 };

// `primaryX11` is the primary monitor's geometry in X11 space (its origin is
// the top-left corner). A rectangle in X11 space has its origin at its own
// top-left corner, in global space at its bottom-left corner.
Rect convert(Rect rect, Rect primaryX11, Toward toward);

// A point is converted as a rectangle of no size.
Point convert(Point point, Rect primaryX11, Toward toward);

}  // namespace platform::linux_coordinates
