#pragma once

#include <optional>
#include <vector>

#include "platform/platform.h"

// The top-left corner for a panel of `width` opened at `at`: 36 left of and
// 26 above the point, kept within the visible frame of the screen holding
// the point (else the main screen, else a 1440 x 900 fallback).
platform::Point placePanel(const std::vector<platform::Screen>& screens,
                           const std::optional<platform::Screen>& mainScreen, platform::Point at,
                           double width);

// The frame whose top-left corner is `topLeft`: the top edge stays put when
// the height changes.
platform::Rect frameFromTopLeft(platform::Point topLeft, double width, double height);

// The top-left corner for reopening a panel whose corner was at `topLeft`:
// that corner, kept within the visible frame of the screen it would have
// been opened from (the one holding the point 36 right of and 26 below it).
// A panel dragged off its screen comes back onto it.
platform::Point placeReopenedPanel(const std::vector<platform::Screen>& screens,
                                   const std::optional<platform::Screen>& mainScreen,
                                   platform::Point topLeft, double width);
