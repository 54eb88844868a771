#pragma once

#include <cstdint>

// What the parent watchdog sees on one firing.
struct WatchdogView {
  std::int32_t parentPid = 0;      // --parent: 0 none, negative never
  bool parentSignallable = false;  // kill(parentPid, 0) succeeded
  bool launchingParentGone = false;
};

// Whether the helper should end: the named parent is gone, or, with no
// parent named, the process that launched the helper is.
bool watchdogShouldExit(const WatchdogView& view);
