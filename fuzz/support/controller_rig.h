#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "platform/fake/fake_platform.h"
#include "settings/settings.h"

// The controller as it runs once its page has loaded, on the fake platform,
// with the scratch directory as its data directory. One lives for a whole
// fuzzing run, so state carries from one input to the next as it would
// from one message to the next.
class ControllerRig {
 public:
  explicit ControllerRig(bool testMode = false);

  // The scripts evaluated since the last call. Forgets them and the
  // platform's call log, so that a long run keeps its memory flat.
  std::vector<std::string> takeScripts();

  platform::fake::FakePlatform fake;
  Settings settings;
  std::shared_ptr<Controller> controller;
};
