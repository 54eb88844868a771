#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/helper_watch.h"

namespace e2e {

// A fixture whose tests share one helper in test mode: starting one and
// loading its page takes seconds. Each test begins with the panel hidden
// and the page's calls forgotten; whatever else it changes, it leaves for
// the next. At the end the helper must stop cleanly, having printed nothing.
// Should the helper end before that, the test that was running fails at
// once, and so does each one after it, telling how it ended.
class SharedHelperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startShared({}); }
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // For a fixture whose helper takes more options: its own SetUpTestSuite
  // calls this with them.
  static void startShared(const std::vector<std::string>& extra);

  static DrivenHelper& driven() { return *shared_; }

 private:
  static std::unique_ptr<DrivenHelper> shared_;
  static std::unique_ptr<HelperWatch> watch_;
  // Whether the helper still ran when this test began: if not, SetUp has
  // already told how it ended.
  bool ranAtStart_ = false;
};

}  // namespace e2e
