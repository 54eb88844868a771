#include "platform/macos/macos_screens.h"

#import <AppKit/AppKit.h>

#include "platform/macos/macos_geometry.h"

namespace platform::macos_screens {

namespace {

Screen screenOf(NSScreen* screen) {
  return Screen{macos_geometry::rectOf(screen.frame), macos_geometry::rectOf(screen.visibleFrame)};
}

}  // namespace

std::vector<Screen> screens() {
  std::vector<Screen> result;
  for (NSScreen* screen in NSScreen.screens) result.push_back(screenOf(screen));
  return result;
}

std::optional<Screen> mainScreen() {
  NSScreen* screen = NSScreen.mainScreen;
  if (!screen) return std::nullopt;
  return screenOf(screen);
}

}  // namespace platform::macos_screens
