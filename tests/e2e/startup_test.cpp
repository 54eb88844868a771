// Start-up as the host extension sees it: the announcement in "helper.json",
// silence on every output, SIGTERM, and set-up that finds its files missing.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "tests/e2e/support/extension.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/signal_state.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Long enough for the page to load and for the watchdog to look once.
constexpr auto kSettleTime = 2500ms;

struct HotKeyCase {
  std::vector<std::string> options;
  std::uint32_t key;
  std::uint32_t mods;
};

// The unit tests go through the number forms one by one; these show that
// what was read, fallbacks included, is what reaches "helper.json".
const std::vector<HotKeyCase> kHotKeyCases = {
    {{}, 49, 2048},
    {{"--key", "0", "--mods", "256"}, 0, 256},
    {{"--key", "+50", "--key", "20", "--mods", "4294967295"}, 50, 4294967295},
    {{"--key", "letters", "--mods", "4294967296"}, 49, 2048},
    {{"--key", "--mods", "512"}, 49, 512},
    {{"--key", "36", "--mods"}, 36, 2048},
};

// Starting a helper is mostly CPU work: on two cores, more than a few at
// once only queue behind each other and stretch every start.
constexpr std::size_t kStartedTogether = 3;

void expectAnnouncements(std::span<const HotKeyCase> cases) {
  std::deque<HelperRun> runs;
  for (const auto& hotKey : cases) runs.emplace_back(hotKey.options);

  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(cases[i].options));
    auto& run = runs[i];
    const json expected = {
        {"pid", run.helper.pid()}, {"key", cases[i].key}, {"mods", cases[i].mods}};
    EXPECT_EQ(run.extension.awaitAnnouncement(kStartTimeout).value_or(json()), expected);
    EXPECT_FALSE(fileExists(run.data.path() / "helper.json.tmp"));
    EXPECT_TRUE(stopsCleanlyOnSigterm(run.helper));
    EXPECT_TRUE(printedNothing(run.helper));
  }
}

TEST(Announcement, NamesThePidAndTheHotKeyWithUnusableValuesGivingWayToDefaults) {
  const std::span<const HotKeyCase> cases(kHotKeyCases);
  for (std::size_t first = 0; first < cases.size(); first += kStartedTogether) {
    expectAnnouncements(cases.subspan(first, std::min(kStartedTogether, cases.size() - first)));
  }
}

TEST(Output, NothingIsPrintedFromStartToSigterm) {
  const std::vector<std::vector<std::string>> optionSets = {{}, {"--test"}};
  std::deque<HelperRun> runs;
  std::vector<ChildProcess*> helpers;
  for (const auto& options : optionSets) {
    runs.emplace_back(options);
    helpers.push_back(&runs.back().helper);
  }
  for (auto& run : runs) ASSERT_TRUE(run.extension.awaitAnnouncement(kStartTimeout));

  waitWhileAllRun(helpers, kSettleTime);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(optionSets[i]));
    EXPECT_TRUE(keepsRunningFor(runs[i].helper, 0ms));
    EXPECT_TRUE(stopsCleanlyOnSigterm(runs[i].helper));
    EXPECT_TRUE(printedNothing(runs[i].helper));
  }
}

// From its first moments the helper holds SIGTERM back (blocked, while the
// loader maps its libraries), and a SIGTERM sent then waits for the handler
// and ends the process with status 0, not by the signal.
TEST(Sigterm, SentWhileTheLibrariesLoadEndsWithStatusZero) {
  HelperRun run;
  const pid_t pid = run.helper.pid();
  ASSERT_TRUE(waitUntil([&] { return blocksSignal(pid, SIGTERM) || catchesSignal(pid, SIGTERM); },
                        kStartTimeout, 1ms));
  ASSERT_FALSE(catchesSignal(pid, SIGTERM)) << "held back only once the handler was in place";
  EXPECT_TRUE(stopsCleanlyOnSigterm(run.helper));
  EXPECT_TRUE(printedNothing(run.helper));
}

// The launcher without a helper it can become: it prints nothing, and says
// why by its exit status, as a shell does, so that the extension that started
// it can tell a broken installation from a helper that ran.
struct LoneLauncherCase {
  const char* what;
  bool helperBesideIt;
  int status;
};

TEST(Launcher, WithoutAHelperToExecuteEndsSilentlyWithAShellsStatus) {
  const std::vector<LoneLauncherCase> cases = {
      {"no libexec/tallo-helper", false, 127},
      {"libexec/tallo-helper not executable", true, 126},
  };
  for (const auto& lone : cases) {
    SCOPED_TRACE(lone.what);
    const ScratchDir dir;
    const auto launcherPath = dir.path() / "tallo-helper";
    std::filesystem::copy_file(helperProgram(), launcherPath);
    std::filesystem::permissions(launcherPath, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    if (lone.helperBesideIt) {
      std::filesystem::create_directory(dir.path() / "libexec");
      // Without any execute bit even root may not execute it.
      writeFileWhole(dir.path() / "libexec" / "tallo-helper", "#!/bin/sh\n");
      std::filesystem::permissions(
          dir.path() / "libexec" / "tallo-helper",
          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ChildProcess launcher({launcherPath.string(), "--data", dir.path()}, dir.path());
    EXPECT_EQ(launcher.waitExit(kExitTimeout), ExitStatus::exited(lone.status));
    EXPECT_TRUE(printedNothing(launcher));
  }
}

TEST(Sigterm, EndsWithStatusZeroOnceTheProcessHandlesIt) {
  HelperRun run;
  ASSERT_TRUE(
      waitUntil([&] { return catchesSignal(run.helper.pid(), SIGTERM); }, kStartTimeout, 1ms));
  EXPECT_TRUE(stopsCleanlyOnSigterm(run.helper));
  EXPECT_TRUE(printedNothing(run.helper));
}

TEST(Sigterm, EndsWithStatusZeroWhileThePageLoads) {
  HelperRun run;
  ASSERT_TRUE(run.extension.awaitAnnouncement(kStartTimeout));
  EXPECT_TRUE(stopsCleanlyOnSigterm(run.helper));
  EXPECT_TRUE(printedNothing(run.helper));
}

TEST(ExtDirectory, WithoutThePageTheHelperStillAnnouncesItselfAndRuns) {
  const ScratchDir ext;
  const ScratchDir data;
  auto helper = startHelper({"--ext", ext.path(), "--data", data.path()}, data.path());

  const auto announced = Extension(data.path()).awaitAnnouncement(kStartTimeout);
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced->value("pid", -1), helper.pid());
  EXPECT_TRUE(keepsRunningFor(helper, kSettleTime));
  EXPECT_TRUE(stopsCleanlyOnSigterm(helper));
  EXPECT_TRUE(printedNothing(helper));
}

TEST(DataDirectory, AMissingOneIsNotCreatedAndTheHelperRunsOn) {
  const ScratchDir work;
  auto helper = startHelper(helperArgs(work.path() / "missing"), work.path());

  EXPECT_TRUE(keepsRunningFor(helper, kSettleTime));
  EXPECT_TRUE(std::filesystem::is_empty(work.path()))
      << "nothing may appear in the working directory";
  EXPECT_TRUE(stopsCleanlyOnSigterm(helper));
  EXPECT_TRUE(printedNothing(helper));
}

}  // namespace
}  // namespace e2e
