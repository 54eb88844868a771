// The parent watchdog: the helper ends, with status 0, soon after the
// process it watches is gone, and only then.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/extension.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Two watchdog looks and then some.
constexpr auto kOutlivesTwoLooks = 5000ms;

// The kernel hands out pids below pid_max only, so no process has this one.
std::string pidOfNoProcess() {
  std::ifstream pidMax("/proc/sys/kernel/pid_max");
  long value = 0;
  pidMax >> value;
  return std::to_string(value);
}

// A stand-in for the host process, named with "--parent".
ChildProcess startHost() { return ChildProcess({"sleep", "60"}, "/"); }

void killAndReap(ChildProcess& process) {
  process.signal(SIGKILL);
  ASSERT_TRUE(process.waitExit(kExitTimeout));
}

TEST(Watchdog, EndsSoonAfterTheNamedParentDies) {
  auto host = startHost();
  HelperRun run({"--parent", std::to_string(host.pid())});
  ASSERT_TRUE(run.extension.awaitAnnouncement(kStartTimeout));

  killAndReap(host);
  EXPECT_EQ(run.helper.waitExit(kWatchdogBound), ExitStatus::exited(0));
  EXPECT_TRUE(printedNothing(run.helper));
}

TEST(Watchdog, EndsAtItsFirstLookWhenTheNamedParentDoesNotExist) {
  HelperRun run({"--parent", pidOfNoProcess()});
  ASSERT_TRUE(run.extension.awaitAnnouncement(kStartTimeout));

  EXPECT_EQ(run.helper.waitExit(kWatchdogBound), ExitStatus::exited(0));
  EXPECT_TRUE(printedNothing(run.helper));
}

TEST(Watchdog, WithoutParentOptionEndsSoonAfterTheLaunchingParentDies) {
  ASSERT_TRUE(becomeChildSubreaper());
  const ScratchDir data;
  auto launched = launchHelper(helperArgs(data.path()), data.path(),
                               {.parent = LaunchOptions::Parent::standInHost});
  ASSERT_TRUE(Extension(data.path()).awaitAnnouncement(kStartTimeout));

  killAndReap(*launched.host);
  EXPECT_EQ(launched.helper->waitExit(kWatchdogBound), ExitStatus::exited(0));
  EXPECT_TRUE(printedNothing(*launched.helper));
}

// One helper of the table below, started by this test or by a stand-in
// host that the test ends once the helper has announced itself.
struct WatchedHelper {
  WatchedHelper(const std::vector<std::string>& extra, bool launcherDies)
      : launched(launchHelper(helperArgs(data.path(), extra), data.path(),
                              {.parent = launcherDies ? LaunchOptions::Parent::standInHost
                                                      : LaunchOptions::Parent::thisTest})) {}
  ChildProcess& helper() { return *launched.helper; }

  ScratchDir data;
  LaunchedHelper launched;
};

TEST(Watchdog, KeepsRunningWhileWhatItWatchesLives) {
  ASSERT_TRUE(becomeChildSubreaper());
  auto host = startHost();
  const std::string hostPid = std::to_string(host.pid());
  const struct {
    const char* name;
    std::vector<std::string> extra;
    bool launcherDies;
  } cases[] = {
      {"--parent -1", {"--parent", "-1"}, false},
      {"--parent -1, launching parent gone", {"--parent", "-1"}, true},
      {"no --parent, launching parent alive", {}, false},
      {"--parent naming a live process, launching parent gone", {"--parent", hostPid}, true},
  };
  std::deque<WatchedHelper> watched;
  std::vector<ChildProcess*> helpers;
  for (const auto& watchCase : cases) {
    watched.emplace_back(watchCase.extra, watchCase.launcherDies);
    helpers.push_back(&watched.back().helper());
  }
  for (auto& one : watched) {
    ASSERT_TRUE(Extension(one.data.path()).awaitAnnouncement(kStartTimeout));
    if (one.launched.host) killAndReap(*one.launched.host);
  }

  waitWhileAllRun(helpers, kOutlivesTwoLooks);
  for (std::size_t i = 0; i < watched.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(keepsRunningFor(watched[i].helper(), 0ms));
    EXPECT_TRUE(stopsCleanlyOnSigterm(watched[i].helper()));
    EXPECT_TRUE(printedNothing(watched[i].helper()));
  }
}

}  // namespace
}  // namespace e2e
