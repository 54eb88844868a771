#include "platform/linux/linux_coordinates.h"

namespace platform::linux_coordinates {

Rect convert(Rect rect, Rect primaryX11, Toward toward) {
  double shiftX = toward == Toward::global ? -primaryX11.origin.x : primaryX11.origin.x;
  // The vertical flip about the primary monitor's bottom edge is its own inverse.
  double primaryBottom = primaryX11.origin.y + primaryX11.size.height;
  return {{rect.origin.x + shiftX, primaryBottom - (rect.origin.y + rect.size.height)}, rect.size};
}

Point convert(Point point, Rect primaryX11, Toward toward) {
  return convert(Rect{point, {}}, primaryX11, toward).origin;
}

}  // namespace platform::linux_coordinates
