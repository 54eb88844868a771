#pragma once

// Windows places windows in physical pixels, origin at the top-left corner
// of the primary monitor, y growing downwards; the helper's global space is
// in points, origin at the bottom-left corner of the primary monitor, y
// growing upwards. This is the one place that crosses between the two.
//
// A point is 1/96 inch, Windows' own unit at 100 % scaling, so a monitor's
// scale is its DPI over 96. Each rectangle is converted with the scale of the
// monitor it is on: the panel keeps its size in points on every monitor,
// and a rectangle converted there and back is unchanged. (Monitors of
// different scales do not tile seamlessly in points; nothing needs them to.)

#include "platform/geometry.h"

namespace platform::windows {

// The scale of a monitor of that DPI; 1 for a DPI the system did not give.
double scaleForDpi(unsigned dpi);

// `primaryHeight` is the primary monitor's height in pixels. A rectangle in
// pixels has its origin at its top-left corner, in points at its
// bottom-left corner.
Rect toPoints(Rect pixels, double primaryHeight, double scale);
Rect toPixels(Rect points, double primaryHeight, double scale);

// A point is converted as a rectangle of no size.
Point toPoints(Point pixels, double primaryHeight, double scale);
Point toPixels(Point points, double primaryHeight, double scale);

}  // namespace platform::windows
