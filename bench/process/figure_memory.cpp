// Memory: the helper and the baseline side by side, each with all its
// WebKit processes, first idle with the window hidden, then shown; then the
// helper beside Chromium showing the same page. Processes that run at the
// same time share library pages, and both the proportional set size and
// the private memory depend on what else maps them, so both programs of a
// comparison are measured at the same moment. A page that has had the
// keyboard focus keeps a few MiB more in its web process; the panel takes
// the focus when it opens, so the other program's window is focused first,
// then the panel, and both are measured once they have settled.

#include <signal.h>

#include <chrono>
#include <thread>

#include "process/figures.h"
#include "process/proc_stats.h"
#include "process/programs.h"
#include "process/timing.h"
#include "process/window_on_screen.h"
#include "tests/e2e/support/test_channel.h"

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

// Gives the other program's window the focus once it is on screen; tells
// whether it took it.
bool focusShownWindow(const e2e::ChildProcess& other) {
  std::unique_ptr<WindowOnScreen> window;
  momentWhen([&] { return (window = WindowOnScreen::findShown(other.pid())) != nullptr; },
             kWindowTimeout);
  if (!window) return false;
  window->focus();
  return momentWhen([&] { return window->focused(); }, kWindowTimeout).has_value();
}

// Shows the panel, which takes the focus, lets both settle, and measures
// both programs at once.
nlohmann::json shownSideBySide(const e2e::ChildProcess& helper, e2e::TestChannel& channel,
                               const char* otherName, const e2e::ChildProcess& other,
                               bool otherFocused) {
  std::this_thread::sleep_for(kSettle);
  channel.show(400, 600);
  std::this_thread::sleep_for(kSettle);
  auto state = channel.state();
  return {{"helper", memoryJson(helper.pid())},
          {otherName, memoryJson(other.pid())},
          {"panel_shown_and_focused",
           state && state->value("visible", false) && state->value("key", false)},
          {"other_was_focused", otherFocused}};
}

nlohmann::json besideChromium(const BenchPage& page, const e2e::ChildProcess& helper,
                              e2e::TestChannel& channel) {
  ScratchDir profile;
  auto chromium = startChromium(page, profile.path());
  if (!chromium) return nullptr;
  std::this_thread::sleep_for(kChromiumSettle);
  bool focused = focusShownWindow(*chromium);
  auto figures = shownSideBySide(helper, channel, "chromium", *chromium, focused);
  stop(*chromium);
  return figures;
}

nlohmann::json memoryRound(const BenchPage& page) {
  ScratchDir helperData, baselineData;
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
  bool focused = focusShownWindow(baseline);
  round["shown"] = shownSideBySide(helper, channel, "baseline", baseline, focused);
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
