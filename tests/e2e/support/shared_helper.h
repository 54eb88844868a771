#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/driven_helper.h"

namespace e2e {

// A fixture whose tests share one helper in test mode: starting one and
// loading its page takes seconds. Each test begins with the panel hidden
// and the page's calls forgotten; whatever else it changes, it leaves for
// the next. At the end the helper must stop cleanly, having printed nothing.
class SharedHelperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startShared({}); }
  static void TearDownTestSuite();
  void SetUp() override;

  // For a fixture whose helper takes more options: its own SetUpTestSuite
  // calls this with them.
  static void startShared(const std::vector<std::string>& extra);

  static DrivenHelper& driven() { return *shared_; }

 private:
  static std::unique_ptr<DrivenHelper> shared_;
};

}  // namespace e2e
