#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace e2e {

// A rectangle in one of the two coordinate spaces the suite meets. In the
// helper's global space (the test channel's "frame", the "show" point) the
// origin is the bottom-left corner of the primary monitor, y grows upwards
// and a rectangle's origin is its bottom-left corner. In X11 space (xdotool,
// window geometry) the origin is the top-left corner of the root window, y
// grows downwards and a rectangle's origin is its top-left corner.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

void PrintTo(const Rect& rect, std::ostream* out);

// The same rectangle in the other space, on a single monitor as high as the
// screen (the suite's Xvfb has one). The conversion is its own inverse.
Rect flipped(const Rect& rect, double screenHeight);

// The "frame" of a "state" reply, {{x, y}, {width, height}}; nothing when
// the text has another form.
std::optional<Rect> parseFrame(const std::string& text);

}  // namespace e2e
