#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/test_channel.h"
#include "tests/support/scratch_dir.h"

namespace e2e::wine {

// What stands beside tallo-helper.exe as the WebView2 runtime. Wine runs
// no real one, and without one the page never loads, so the panel never
// shows: the tests of the panel run the helper with a stand-in loader
// (WebView2Loader.dll) whose page loads at once.
enum class WebView2 {
  none,
  standIn,
};

// The cross-built helper under Wine, copied into a folder of its own with
// the runtime asked for, on the fixture page with a fresh data directory
// (also its working directory), and the test channel, which only a helper
// with "--test" among the options answers. Without "--parent" among them,
// the helper is given a parent that never ends it (see wine_helper.cpp). Throws when the stand-in
// runtime is asked for and there is none.
struct WineHelper {
  explicit WineHelper(const std::vector<std::string>& options = {},
                      WebView2 runtime = WebView2::none);

  // The content of "helper.json" once the helper has written it.
  std::optional<nlohmann::json> awaitAnnouncement() const;

  ScratchDir programDir;
  ScratchDir data;
  ChildProcess process;
  TestChannel channel;
};

// Where the cross build puts the stand-in runtime.
std::filesystem::path standInWebView2Loader();

}  // namespace e2e::wine
