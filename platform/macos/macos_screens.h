#pragma once

// The attached screens, as AppKit lists them.

#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform::macos_screens {

std::vector<Screen> screens();
std::optional<Screen> mainScreen();  // the screen with the key window; nothing without screens

}  // namespace platform::macos_screens
