#include "settings/watchdog.h"

bool watchdogShouldExit(const WatchdogView& view) {
  if (view.parentPid > 0) return !view.parentSignallable;
  return view.parentPid == 0 && view.launchingParentGone;
}
