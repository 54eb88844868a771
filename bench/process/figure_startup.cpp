// Start-up: from the exec of the program to its files appearing, the helper
// and the baseline started one after the other, in alternating order, each
// with its panel hidden as the helper starts.

#include <chrono>
#include <thread>

#include "process/figures.h"
#include "process/programs.h"
#include "process/timing.h"

namespace bench {
namespace {

constexpr std::chrono::seconds kStartTimeout{30};
// Lets the last run's processes finish leaving before the next starts.
constexpr std::chrono::milliseconds kBetweenRuns{700};

nlohmann::json helperStart(const BenchPage& page) {
  ScratchDir data;
  FileArrivals arrivals(data.path());
  auto start = Clock::now();
  auto helper = startHelper(page, data.path());
  auto announced = arrivals.await("helper.json", kStartTimeout);
  auto loaded = arrivals.await(kHelperLoaded, kStartTimeout);
  stop(helper);
  return {{"announced_ms", millisecondsOrNull(start, announced)},
          {"loaded_ms", millisecondsOrNull(start, loaded)}};
}

nlohmann::json baselineStart(const BenchPage& page) {
  ScratchDir data;
  FileArrivals arrivals(data.path());
  auto start = Clock::now();
  auto baseline = startBaseline(page, data.path(), {.hidden = true});
  auto loaded = arrivals.await(kBaselineLoaded, kStartTimeout);
  stop(baseline);
  return {{"loaded_ms", millisecondsOrNull(start, loaded)}};
}

}  // namespace

// A first run of each, not counted, fills the page cache and the font cache.
nlohmann::json measureStartup(int rounds) {
  BenchPage page;
  helperStart(page);
  baselineStart(page);
  nlohmann::json results = nlohmann::json::array();
  for (int round = 0; round < rounds; ++round) {
    nlohmann::json result;
    for (int turn = 0; turn < 2; ++turn) {
      std::this_thread::sleep_for(kBetweenRuns);
      bool helperTurn = (turn + round) % 2 == 0;
      if (helperTurn)
        result["helper"] = helperStart(page);
      else
        result["baseline"] = baselineStart(page);
    }
    results.push_back(result);
  }
  return results;
}

}  // namespace bench
