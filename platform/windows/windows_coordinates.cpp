/*
 * Scales every length and flips y about the primary monitor's height, the point forms going
 * through the rectangle ones.
 */
#include "platform/windows/windows_coordinates.h"

namespace platform::windows {

double scaleForDpi(unsigned dpi) { return dpi == 0 ? 1.0 : dpi / 96.0; }

Rect toPoints(Rect pixels, double primaryHeight, double scale) {
  // The bottom edge has the larger pixel y: with primary height 1080 and scale 2, top 100 and
  // height 300 give (1080 - 400) / 2 = 340 points.
  double bottom = pixels.origin.y + pixels.size.height;
  return {{pixels.origin.x / scale, (primaryHeight - bottom) / scale},
          {pixels.size.width / scale, pixels.size.height / scale}};
}

Rect toPixels(Rect points, double primaryHeight, double scale) {
  Size size{points.size.width * scale, points.size.height * scale};
  return {{points.origin.x * scale, primaryHeight - points.origin.y * scale - size.height}, size};
}

Point toPoints(Point pixels, double primaryHeight, double scale) {
  return toPoints(Rect{pixels, {}}, primaryHeight, scale).origin;
}

Point toPixels(Point points, double primaryHeight, double scale) {
  return toPixels(Rect{points, {}}, primaryHeight, scale).origin;
}

}  // namespace platform::windows
