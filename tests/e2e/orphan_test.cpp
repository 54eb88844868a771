// A helper orphaned before it looked at its parent: its launcher started it
// in the background and exited at once, as a shell's "tallo-helper ... &"
// followed by "exit" does. The helper may then start with init (process 1)
// as its parent already, and must still end, with status 0, within a
// watchdog look of having set itself up.
//
// This program must not become a child subreaper (as the other watchdog
// tests do): the orphans have to go to init.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/extension.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/proc_files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

// What /proc tells of a process that is not ours: its parent, and whether
// it has ended (gone, or a zombie that its new parent has not reaped yet)
// with the status waitpid would give.
struct ProcessFacts {
  pid_t parent = 0;
  bool ended = true;
  std::optional<int> waitStatus;  // known for a zombie only
};

ProcessFacts factsOf(pid_t pid) {
  auto stat = proc::Stat::of(pid);
  if (!stat) return {};
  ProcessFacts facts{stat->parent(), stat->state() == 'Z', std::nullopt};
  // Field 52: the exit code, as waitpid would report it.
  if (facts.ended) facts.waitStatus = static_cast<int>(stat->field(52));
  return facts;
}

// Where this machine puts orphans: init, unless a subreaper above this
// program takes them in.
std::optional<pid_t> orphansParent() {
  ChildProcess probe({"/bin/sh", "-c", "sleep 5 & echo $!"}, "/");
  if (probe.waitExit(kExitTimeout) != ExitStatus::exited(0)) return std::nullopt;
  const pid_t orphan = std::stoi(probe.stdoutText());
  const pid_t parent = factsOf(orphan).parent;
  kill(orphan, SIGKILL);
  return parent;
}

TEST(Orphan, AHelperWhoseLauncherExitedAtOnceEndsAtTheNextWatchdogLook) {
  const auto parent = orphansParent();
  ASSERT_TRUE(parent);
  if (*parent != 1) GTEST_SKIP() << "orphans go to process " << *parent << ", not to init";

  const struct {
    const char* name;
    std::vector<std::string> extra;
  } cases[] = {
      {"no --parent", {}},
      {"--parent 0", {"--parent", "0"}},
      {"--parent reading as 0", {"--parent", "none"}},
  };
  std::deque<ScratchDir> dirs;
  std::deque<ChildProcess> launchers;
  for (const auto& orphan : cases) {
    const auto& data = dirs.emplace_back().path();
    launchers.push_back(std::move(*launchHelper(helperArgs(data, orphan.extra), data,
                                                {.parent = LaunchOptions::Parent::hostThatLeaves})
                                       .host));
    ASSERT_EQ(launchers.back().waitExit(kExitTimeout), ExitStatus::exited(0));
  }
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto announcement = Extension(dirs[i].path()).awaitAnnouncement(kStartTimeout);
    ASSERT_TRUE(announcement);
    const auto pid = announcement->value("pid", pid_t{0});
    ASSERT_GT(pid, 0);
    ProcessFacts facts;
    EXPECT_TRUE(waitUntil([&] { return (facts = factsOf(pid)).ended; }, kWatchdogBound))
        << "still running with parent " << facts.parent;
    if (!facts.ended) kill(pid, SIGTERM);
    if (facts.waitStatus) {
      EXPECT_EQ(*facts.waitStatus, 0) << "the status waitpid would give";
    }
    EXPECT_TRUE(printedNothing(launchers[i]));
  }
}

}  // namespace
}  // namespace e2e
