#pragma once

// AppKit's global coordinates are the helper's own (origin at the bottom-left
// corner of the primary screen, y growing upwards): only the types differ.

#import <Foundation/Foundation.h>

#include "platform/geometry.h"

namespace platform::macos_geometry {

inline Point pointOf(NSPoint point) { return Point{point.x, point.y}; }

inline Rect rectOf(NSRect rect) {
  return Rect{{rect.origin.x, rect.origin.y}, {rect.size.width, rect.size.height}};
}

inline NSPoint nsPoint(Point point) { return NSMakePoint(point.x, point.y); }

inline NSRect nsRect(Rect rect) {
  return NSMakeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

}  // namespace platform::macos_geometry
