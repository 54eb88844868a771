// Memory: the helper and the baseline side by side, each with all its
// WebKit processes, first idle with the window hidden, then shown; then the
// helper beside Chromium showing the same page. Processes that run at the
// same time share library pages, and the proportional set size splits those
// evenly, so each comparison is made between programs that run together.
// A shown window holds the keyboard focus, as the panel does when it opens
// (a focused page costs its web process a few MiB more); only one window can
// have it, so each is focused and measured in turn.

#include <signal.h>

#include <chrono>
#include <thread>

#include "process/figures.h"
#include "process/proc_stats.h"
#include "process/programs.h"
#include "process/timing.h"
#include "process/window_on_screen.h"
#include "support/test_channel.h"

namespace bench {
namespace {

constexpr std::chrono::seconds kLoadTimeout{30};
constexpr std::chrono::seconds kSettle{10};
constexpr std::chrono::seconds kWindowTimeout{5};
// Chromium starts several processes and keeps working for a while.
constexpr std::chrono::seconds kChromiumSettle{15};

nlohmann::json memoryJson(pid_t pid) {
  Memory sum = treeMemory(pid);
  return {{"pss_kib", sum.pssKib}, {"private_kib", sum.privateKib}, {"processes", sum.processes}};
}

// The helper's panel, shown through the test channel, which takes the focus.
nlohmann::json shownHelper(const e2e::ChildProcess& helper, e2e::TestChannel& channel) {
  channel.show(400, 600);
  std::this_thread::sleep_for(kSettle);
  nlohmann::json figures = memoryJson(helper.pid());
  auto state = channel.state();
  figures["visible"] = state && state->value("visible", false);
  figures["focused"] = state && state->value("key", false);
  return figures;
}

// Another program's window, once it is on screen, given the focus.
nlohmann::json shownOther(const e2e::ChildProcess& other, std::chrono::seconds settle) {
  std::unique_ptr<WindowOnScreen> window;
  momentWhen([&] { return (window = WindowOnScreen::findShown(other.pid())) != nullptr; },
             kWindowTimeout);
  if (window) window->focus();
  std::this_thread::sleep_for(settle);
  nlohmann::json figures = memoryJson(other.pid());
  figures["visible"] = window && window->visible();
  figures["focused"] = window && window->focused();
  return figures;
}

nlohmann::json besideChromium(const BenchPage& page, const e2e::ChildProcess& helper,
                              e2e::TestChannel& channel) {
  e2e::ScratchDir profile;
  auto chromium = startChromium(page, profile.path());
  if (!chromium) return nullptr;
  std::this_thread::sleep_for(kChromiumSettle);
  nlohmann::json figures = {{"chromium", shownOther(*chromium, kSettle)}};
  figures["helper"] = shownHelper(helper, channel);
  stop(*chromium);
  return figures;
}

nlohmann::json memoryRound(const BenchPage& page) {
  e2e::ScratchDir helperData, baselineData;
  FileArrivals helperFiles(helperData.path()), baselineFiles(baselineData.path());
  auto helper = startHelper(page, helperData.path(), {"--test"});
  auto baseline = startBaseline(page, baselineData.path(), {.hidden = true});
  e2e::TestChannel channel(helperData.path());
  bool loaded = helperFiles.await(kHelperLoaded, kLoadTimeout) &&
                baselineFiles.await(kBaselineLoaded, kLoadTimeout);
  std::this_thread::sleep_for(kSettle);
  nlohmann::json round = {{"loaded", loaded}};
  round["hidden"] = {{"helper", memoryJson(helper.pid())},
                     {"baseline", memoryJson(baseline.pid())}};

  baseline.signal(SIGUSR1);
  round["shown"]["baseline"] = shownOther(baseline, kSettle);
  round["shown"]["helper"] = shownHelper(helper, channel);
  stop(baseline);

  round["chromium"] = besideChromium(page, helper, channel);
  stop(helper);
  return round;
}

}  // namespace

nlohmann::json measureMemory(int rounds) {
  BenchPage page;
  nlohmann::json results = nlohmann::json::array();
  for (int round = 0; round < rounds; ++round) results.push_back(memoryRound(page));
  return results;
}

}  // namespace bench
