// Memory after a large push: the helper and the baseline side by side, each
// with all its WebKit processes, before and 5 s after each was handed the
// same 30 MB "sounds.json" as a new edition (so no cache of a script seen
// before is at work). The helper runs as an extension starts it, without
// test mode, whose inspector support would keep its page busy far longer on
// such a push; it reads the file as the user opens its panel with the hot
// key, a stand-in After Effects window in front. The baseline evaluates the
// script the helper builds from that file, then drops it. Before the push,
// both windows have been shown and hidden once, so that both have the
// graphics stack loaded, as a helper in use has.

#include <signal.h>

#include <chrono>
#include <thread>

#include "bridge/json_text.h"
#include "bridge/page_calls.h"
#include "exchange/exchange_files.h"
#include "process/after_effects_desktop.h"
#include "process/figures.h"
#include "process/file_arrival.h"
#include "process/proc_stats.h"
#include "process/programs.h"
#include "sounds_file.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace bench {
namespace {

constexpr std::chrono::seconds kLoadTimeout{30};
constexpr std::chrono::seconds kSettle{10};
constexpr std::chrono::seconds kAfterPush{5};
constexpr std::chrono::milliseconds kWindowGap{500};
constexpr std::size_t kPushedMegabytes = 30;

nlohmann::json memoryJson(const Memory& memory) {
  return {{"pss_kib", memory.pssKib},
          {"private_kib", memory.privateKib},
          {"processes", memory.processes}};
}

nlohmann::json measured(pid_t helper, pid_t baseline) {
  return {{"helper", memoryJson(treeMemory(helper))},
          {"helper_process", memoryJson(memory(helper))},
          {"baseline", memoryJson(treeMemory(baseline))},
          {"baseline_process", memoryJson(memory(baseline))}};
}

void showAndHideBaseline(const e2e::ChildProcess& baseline) {
  baseline.signal(SIGUSR1);
  std::this_thread::sleep_for(kWindowGap);
  baseline.signal(SIGUSR1);
}

// The same new edition of the file for both: as the helper reads it, and as
// the script the helper builds from it.
void writePushedFile(const std::filesystem::path& helperData,
                     const std::filesystem::path& baselineScript, std::uint64_t edition) {
  writeFileWhole(helperData / "sounds.json", makeSoundsJson(kPushedMegabytes, edition));
  JsonFileScript builder;
  builder.load(DataDir(helperData.string()), "sounds.json");
  writeFileWhole(baselineScript, builder.script(page::kSetDataPrefix));
}

nlohmann::json pushRound(const BenchPage& page, AfterEffectsDesktop& desktop, int round) {
  ScratchDir helperData, baselineData;
  FileArrivals helperFiles(helperData.path()), baselineFiles(baselineData.path());
  auto script = baselineData.path() / "push.js";
  auto helper = startHelper(page, helperData.path());
  auto baseline = startBaseline(page, baselineData.path(), {.hidden = true, .push = script});
  bool loaded = helperFiles.await(kHelperLoaded, kLoadTimeout) &&
                baselineFiles.await(kBaselineLoaded, kLoadTimeout);
  std::this_thread::sleep_for(kSettle);
  bool shown = desktop.openAndClosePanel(helper.pid());
  showAndHideBaseline(baseline);
  std::this_thread::sleep_for(kSettle);
  nlohmann::json figures = {{"loaded", loaded}, {"before", measured(helper.pid(), baseline.pid())}};

  writePushedFile(helperData.path(), script, std::uint64_t(round) + 1);
  auto pushed = Clock::now();
  baseline.signal(SIGUSR1);
  baseline.signal(SIGUSR2);
  shown = desktop.openAndClosePanel(helper.pid()) && shown;
  baseline.signal(SIGUSR1);
  std::this_thread::sleep_until(pushed + kAfterPush);
  figures["after"] = measured(helper.pid(), baseline.pid());
  figures["panel_shown"] = shown;
  stop(helper);
  stop(baseline);
  return figures;
}

}  // namespace

nlohmann::json measurePushMemory(int rounds) {
  BenchPage page;
  AfterEffectsDesktop desktop;
  nlohmann::json results = nlohmann::json::array();
  for (int round = 0; round < rounds; ++round) results.push_back(pushRound(page, desktop, round));
  return results;
}

}  // namespace bench
