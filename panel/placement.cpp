#include "panel/placement.h"

namespace {

constexpr double kOffsetLeft = 36;
constexpr double kOffsetUp = 26;
constexpr double kEdgeMargin = 8;
// Keeps room below the corner for the panel's tallest likely content, not
// just its current height.
constexpr double kBottomReserve = 420;
constexpr platform::Rect kFallbackVisibleFrame{{0, 0}, {1440, 900}};

platform::Rect visibleFrameFor(const std::vector<platform::Screen>& screens,
                               const std::optional<platform::Screen>& mainScreen,
                               platform::Point at) {
  for (const auto& screen : screens) {
    if (screen.frame.containsPoint(at)) return screen.visibleFrame;
  }
  return mainScreen ? mainScreen->visibleFrame : kFallbackVisibleFrame;
}

// The upper bound is applied last, so it wins when the bounds cross.
double clamp(double value, double lower, double upper) {
  double bounded = value <= lower ? lower : value;
  return upper < bounded ? upper : bounded;
}

platform::Point keepWithin(const platform::Rect& visible, platform::Point topLeft, double width) {
  return {clamp(topLeft.x, visible.minX() + kEdgeMargin, visible.maxX() - width - kEdgeMargin),
          clamp(topLeft.y, visible.minY() + kBottomReserve, visible.maxY() - kEdgeMargin)};
}

}  // namespace

platform::Point placePanel(const std::vector<platform::Screen>& screens,
                           const std::optional<platform::Screen>& mainScreen, platform::Point at,
                           double width) {
  return keepWithin(visibleFrameFor(screens, mainScreen, at),
                    {at.x - kOffsetLeft, at.y + kOffsetUp}, width);
}

platform::Point placeReopenedPanel(const std::vector<platform::Screen>& screens,
                                   const std::optional<platform::Screen>& mainScreen,
                                   platform::Point topLeft, double width) {
  platform::Point pointer{topLeft.x + kOffsetLeft, topLeft.y - kOffsetUp};
  return keepWithin(visibleFrameFor(screens, mainScreen, pointer), topLeft, width);
}

platform::Rect frameFromTopLeft(platform::Point topLeft, double width, double height) {
  return {{topLeft.x, topLeft.y - height}, {width, height}};
}
