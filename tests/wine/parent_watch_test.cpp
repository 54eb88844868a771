// The parent watch under Wine: the helper named a parent with --parent (a
// Windows process id) runs as long as that process does, and ends with
// status 0 once it has ended.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/wine/support/stand_ins.h"
#include "tests/wine/support/wine.h"
#include "tests/wine/support/wine_helper.h"

namespace e2e::wine {
namespace {

using namespace std::chrono_literals;

class ParentWatch : public WineTest {};

TEST_F(ParentWatch, TheHelperRunsWhileItsParentDoesAndEndsWithStatusZeroAfterIt) {
  StandInApp host(kHostExecutable);
  WineHelper helper({"--parent", std::to_string(host.windowsPid())});
  ASSERT_TRUE(helper.awaitAnnouncement());
  // Longer than the watchdog's two seconds, were the watch a poll.
  EXPECT_TRUE(keepsRunningFor(helper.process, 3s));

  // As the host application ends when it crashes or is ended from outside.
  host.process().signal(SIGKILL);
  ASSERT_TRUE(host.process().waitExit(kExitTimeout));
  EXPECT_EQ(helper.process.waitExit(kExitTimeout), ExitStatus::exited(0));
  EXPECT_TRUE(printedNothing(helper.process));
}

}  // namespace
}  // namespace e2e::wine
