// Idle cost: the helper with its page loaded and its panel hidden, started
// without and with --preload (one more file-time query per check), the
// empty 150 ms GLib timer, and the baseline with the same empty timer,
// running side by side over the same seconds. The baseline tells how much
// any GTK + WebKitGTK program pays that wakes its main loop at that pace.
// Besides the CPU time, how often each main thread woke up.

#include <chrono>
#include <thread>

#include "process/figures.h"
#include "process/proc_stats.h"
#include "process/programs.h"
#include "process/timing.h"
#include "tests/support/proc_files.h"

namespace bench {
namespace {

constexpr std::chrono::seconds kLoadTimeout{30};
constexpr std::chrono::seconds kSettle{5};
constexpr std::chrono::seconds kMeasured{30};

// CPU time of a process, or of several together, over the measured
// seconds, and the wake-ups of the first one's main thread.
class CpuUse {
 public:
  explicit CpuUse(std::vector<pid_t> pids)
      : pids_(std::move(pids)), start_(now()), sleepsAtStart_(mainSleeps()) {}
  nlohmann::json used() const {
    CpuTime time = now() - start_;
    nlohmann::json figures = {{"ns", time.scheduledNs}, {"stat_ticks", time.statTicks}};
    if (!pids_.empty()) figures["main_wakeups"] = mainSleeps() - sleepsAtStart_;
    return figures;
  }

 private:
  CpuTime now() const {
    CpuTime sum;
    for (pid_t pid : pids_) sum += cpuTime(pid);
    return sum;
  }
  std::int64_t mainSleeps() const { return pids_.empty() ? 0 : mainThreadSleeps(pids_.front()); }

  std::vector<pid_t> pids_;
  CpuTime start_;
  std::int64_t sleepsAtStart_;
};

nlohmann::json idleRound(const BenchPage& page) {
  ScratchDir helperData, preloadingData, baselineData;
  FileArrivals helperFiles(helperData.path()), preloadingFiles(preloadingData.path()),
      baselineFiles(baselineData.path());
  auto helper = startHelper(page, helperData.path());
  auto preloading = startHelper(page, preloadingData.path(), {"--preload"});
  auto anchor = startIdleTick();
  auto baseline = startBaseline(page, baselineData.path(), {.hidden = true, .tick = true});
  bool loaded = helperFiles.await(kHelperLoaded, kLoadTimeout) &&
                preloadingFiles.await(kHelperLoaded, kLoadTimeout) &&
                baselineFiles.await(kBaselineLoaded, kLoadTimeout);
  std::this_thread::sleep_for(kSettle);

  auto children = proc::descendants(helper.pid());
  CpuUse helperUse({helper.pid()}), preloadingUse({preloading.pid()}), anchorUse({anchor.pid()}),
      baselineUse({baseline.pid()});
  CpuUse childrenUse(children);
  auto start = Clock::now();
  std::this_thread::sleep_for(kMeasured);
  nlohmann::json round = {{"loaded", loaded},
                          {"helper", helperUse.used()},
                          {"helper_preload", preloadingUse.used()},
                          {"anchor", anchorUse.used()},
                          {"baseline", baselineUse.used()},
                          {"children", childrenUse.used()},
                          {"child_processes", children.size()}};
  round["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();

  stop(helper);
  stop(preloading);
  stop(anchor);
  stop(baseline);
  return round;
}

}  // namespace

nlohmann::json measureIdle(int rounds) {
  BenchPage page;
  nlohmann::json results = nlohmann::json::array();
  for (int round = 0; round < rounds; ++round) results.push_back(idleRound(page));
  return results;
}

}  // namespace bench
