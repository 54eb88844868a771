#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using platform::fake::ProcessExit;

struct WatchdogCase {
  const char* name;
  std::int32_t parentPid;
  bool parentAlive;  // the named parent may be signalled
  bool launcherGone;
  bool exits;
};

void PrintTo(const WatchdogCase& c, std::ostream* os) { *os << c.name; }

class WatchdogTest : public ControllerTest, public testing::WithParamInterface<WatchdogCase> {};

// The first firing falls 2 s after set-up; a process that has to end ends
// there, and one that does not survives many firings.
TEST_P(WatchdogTest, EndsTheProcessOnlyWhenTheWatchedParentIsGone) {
  const auto& c = GetParam();
  settings.parentPid = c.parentPid;
  if (c.parentAlive) fake.signallable.insert(c.parentPid);
  fake.launcherGone = c.launcherGone;
  start();
  fake.advance(1.9);
  if (c.exits) {
    EXPECT_THROW(fake.advance(0.2), ProcessExit);
    EXPECT_EQ(fake.log.back(), "exitProcess");
  } else {
    EXPECT_NO_THROW(fake.advance(20));
    EXPECT_EQ(countOf(fake.log, "exitProcess"), 0u);
  }
}

const WatchdogCase kCases[] = {
    {"NamedParentAlive", 777, true, false, false},
    {"NamedParentAliveLauncherGone", 777, true, true, false},
    {"NamedParentGone", 777, false, false, true},
    {"NamedParentNotSignallable", 1, false, false, true},
    {"NoParentLauncherAlive", 0, false, false, false},
    {"NoParentLauncherGone", 0, false, true, true},
    {"NegativeLauncherGone", -1, false, true, false},
    {"MostNegative", -2147483648, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Parents, WatchdogTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WatchdogLaterTest : public ControllerTest {};

TEST_F(WatchdogLaterTest, NamedParentEndingLaterEndsTheProcessAtTheNextFiring) {
  settings.parentPid = 777;
  fake.signallable.insert(777);
  start();
  fake.advance(10);
  fake.signallable.clear();
  fake.advance(1.9);
  EXPECT_THROW(fake.advance(0.2), ProcessExit);
}

}  // namespace
