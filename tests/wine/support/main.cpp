// The suite's programs: GoogleTest's usual main, and no Windows program of
// theirs left running in the prefix after them.

#include <gtest/gtest.h>

#include "tests/wine/support/wine.h"

namespace {

class EveryProgramEnds : public ::testing::Environment {
 public:
  void TearDown() override {
    if (e2e::wine::ready()) {
      EXPECT_TRUE(e2e::wine::endEveryProgram());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new EveryProgramEnds);
  return RUN_ALL_TESTS();
}
