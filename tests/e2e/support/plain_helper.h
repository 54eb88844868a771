#pragma once

#include <string>
#include <vector>

#include "support/directory_watch.h"
#include "support/helper_process.h"
#include "support/scratch_dir.h"

namespace e2e {

// A helper outside test mode, on the fixture page with a data directory of
// its own, seen from outside alone. It reads the sound data once its page
// has loaded: the sign, from outside, that it is up.
struct PlainHelper {
  explicit PlainHelper(const std::vector<std::string>& extra = {});

  // Whether the page has loaded within the start-up timeout.
  bool awaitLoaded();

  ScratchDir data;
  DirectoryWatch watch;
  HelperProcess helper;
};

}  // namespace e2e
