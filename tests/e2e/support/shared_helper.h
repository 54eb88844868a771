#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/driven_helper.h"

namespace e2e {

// A fixture whose tests share one helper in test mode: starting one and
// loading its page takes seconds. Each test begins with the panel hidden
// and the page's calls forgotten; whatever else it changes, it leaves for
// the next. At the end the helper must stop cleanly, having printed nothing.
class SharedHelperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static DrivenHelper& driven() { return *shared_; }

 private:
  static std::unique_ptr<DrivenHelper> shared_;
};

}  // namespace e2e
