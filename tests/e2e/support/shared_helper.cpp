#include "support/shared_helper.h"

#include "support/process_checks.h"

namespace e2e {

std::unique_ptr<DrivenHelper> SharedHelperTest::shared_;

void SharedHelperTest::startShared(const std::vector<std::string>& extra) {
  shared_ = std::make_unique<DrivenHelper>(extra);
  EXPECT_TRUE(shared_->awaitReady());
}

void SharedHelperTest::TearDownTestSuite() {
  EXPECT_TRUE(stopsCleanlyOnSigterm(shared_->run.helper));
  EXPECT_TRUE(printedNothing(shared_->run.helper));
  shared_.reset();
}

void SharedHelperTest::SetUp() {
  ASSERT_TRUE(driven().channel.hide());
  ASSERT_TRUE(driven().page.forgetCalls());
}

}  // namespace e2e
