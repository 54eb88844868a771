#include "tests/e2e/support/geometry.h"

#include <cstdio>

namespace e2e {

void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "{{" << rect.x << ", " << rect.y << "}, {" << rect.width << ", " << rect.height << "}}";
}

Rect flipped(const Rect& rect, double screenHeight) {
  return {rect.x, screenHeight - rect.y - rect.height, rect.width, rect.height};
}

std::optional<Rect> parseFrame(const std::string& text) {
  Rect rect;
  int consumed = 0;
  const int fields = std::sscanf(text.c_str(), "{{%lf, %lf}, {%lf, %lf}}%n", &rect.x, &rect.y,
                                 &rect.width, &rect.height, &consumed);
  if (fields != 4 || static_cast<std::size_t>(consumed) != text.size()) return std::nullopt;
  return rect;
}

}  // namespace e2e
