#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using platform::fake::ProcessExit;

class ParentEndTest : public ControllerTest {
 protected:
  void SetUp() override {
    settings.parentPid = 777;
    fake.signallable.insert(777);
  }
};

// Where the system reports the parent's end, the helper ends at that
// report, and nothing looks for the parent every 2 s.
TEST_F(ParentEndTest, ReportedEndEndsTheProcessAtOnce) {
  fake.reportsEnd.insert(777);
  start();
  EXPECT_EQ(fake.offMainIntervals, std::vector<double>{0.15});
  EXPECT_NO_THROW(fake.advance(20));
  EXPECT_THROW(fake.endProcess(777), ProcessExit);
}

TEST_F(ParentEndTest, WithoutReportsTheRuleIsCheckedEveryTwoSecondsOffTheMainLoop) {
  start();
  EXPECT_EQ(countOf(fake.log, "notifyWhenProcessEnds 777"), 1u);
  EXPECT_EQ(fake.offMainIntervals, (std::vector<double>{0.15, 2}));
}

// A parent that cannot be signalled already counts as gone: the rule ends
// the helper at its first check, as it always has.
TEST_F(ParentEndTest, ParentNotSignallableIsNotWaitedFor) {
  fake.signallable.clear();
  fake.reportsEnd.insert(777);
  start();
  EXPECT_EQ(countOf(fake.log, "notifyWhenProcessEnds 777"), 0u);
  EXPECT_THROW(fake.advance(2.1), ProcessExit);
}

}  // namespace
