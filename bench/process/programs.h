#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace bench {

// What the helper and the baseline write once the page has loaded.
inline constexpr const char* kHelperLoaded = "search.json";
inline constexpr const char* kBaselineLoaded = "loaded.json";

// The end-to-end tests' fixture page, plus one script that posts a message
// to the handler "zad" when the page's load event fires. The helper answers
// it by writing "search.json", the baseline by writing its marker: both
// programs are seen to have loaded the page the same way, from outside,
// with nothing added to the helper. `more` is added after that script: for
// a figure that needs the page to tell more.
class BenchPage {
 public:
  explicit BenchPage(std::string_view more = "");
  std::filesystem::path dir() const { return dir_.path(); }
  std::filesystem::path file() const { return dir_.path() / "tallo.html"; }

 private:
  ScratchDir dir_;
};

e2e::ChildProcess startHelper(const BenchPage& page, const std::filesystem::path& dataDir,
                              const std::vector<std::string>& extra = {});
// Writes kBaselineLoaded into dataDir.
struct BaselineOptions {
  bool hidden = false;  // the window waits for SIGUSR1
  bool tick = false;    // an empty 150 ms timer runs
  // A script that SIGUSR2 reads and evaluates in the page, then drops.
  std::optional<std::filesystem::path> push = std::nullopt;
};
e2e::ChildProcess startBaseline(const BenchPage& page, const std::filesystem::path& dataDir,
                                BaselineOptions options);
e2e::ChildProcess startIdleTick();
// Debian's Chromium showing the page in an app window of the panel's size;
// nothing when it is not installed.
std::optional<e2e::ChildProcess> startChromium(const BenchPage& page,
                                               const std::filesystem::path& profileDir);

// Ends the process with SIGTERM and waits (a few seconds at most) until it
// and every process it started are gone, so the next run starts on a quiet
// machine.
void stop(e2e::ChildProcess& process);

}  // namespace bench
