#pragma once

// Screen geometry in global coordinates: origin at the bottom-left corner of
// the primary screen, y growing upwards. A rectangle's origin is its
// bottom-left corner.
namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }

  // Half-open like AppKit's NSMouseInRect with flipped NO: the left and
  // top edges belong to the rectangle, the right and bottom edges do not.
  bool containsPoint(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y > minY() && p.y <= maxY();
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
