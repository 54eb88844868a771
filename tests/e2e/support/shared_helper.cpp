#include "tests/e2e/support/shared_helper.h"

#include "tests/e2e/support/process_checks.h"

namespace e2e {

std::unique_ptr<DrivenHelper> SharedHelperTest::shared_;
std::unique_ptr<HelperWatch> SharedHelperTest::watch_;

void SharedHelperTest::startShared(const std::vector<std::string>& extra) {
  shared_ = std::make_unique<DrivenHelper>(extra);
  watch_ = std::make_unique<HelperWatch>(shared_->run.helper);
  EXPECT_TRUE(shared_->awaitReady());
}

void SharedHelperTest::TearDownTestSuite() {
  watch_.reset();
  EXPECT_TRUE(stopsCleanlyOnSigterm(shared_->run.helper));
  EXPECT_TRUE(printedNothing(shared_->run.helper));
  shared_.reset();
}

void SharedHelperTest::SetUp() {
  ASSERT_TRUE(watch_->stillRuns());
  ranAtStart_ = true;
  ASSERT_TRUE(driven().channel.hide());
  ASSERT_TRUE(driven().page.forgetCalls());
}

void SharedHelperTest::TearDown() {
  if (ranAtStart_) {
    EXPECT_TRUE(watch_->stillRuns());
  }
}

}  // namespace e2e
