// The launcher's request for huge pages reaches the helper and goes no
// further: the helper hands its children GLIBC_TUNABLES as it was before.

#include "platform/linux/linux_huge_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace platform::linux_huge_pages;

std::optional<std::string> variable() {
  const char* value = getenv(kVariable);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const std::optional<std::string>& value) {
  if (value)
    setenv(kVariable, value->c_str(), 1);
  else
    unsetenv(kVariable);
}

struct TunablesCase {
  const char* name;
  std::optional<std::string> before;
  std::string asked;
};

void PrintTo(const TunablesCase& c, std::ostream* os) { *os << c.name; }

class HugePagesTest : public testing::TestWithParam<TunablesCase> {
 protected:
  void SetUp() override { saved_ = variable(); }
  void TearDown() override { setVariable(saved_); }

 private:
  std::optional<std::string> saved_;
};

TEST_P(HugePagesTest, AskedByTheLauncherAndTakenBackByTheHelper) {
  setVariable(GetParam().before);
  askForHugePages();
  EXPECT_EQ(variable(), GetParam().asked);
  forgetHugePagesRequest();
  EXPECT_EQ(variable(), GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, HugePagesTest,
    testing::Values(TunablesCase{"Unset", std::nullopt, "glibc.malloc.hugetlb=1"},
                    TunablesCase{"OthersAsked", "glibc.malloc.arena_max=2",
                                 "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HugePagesRequest, AVariableTheLauncherDidNotSetIsLeftAlone) {
  std::optional<std::string> saved = variable();
  for (const char* value : {"glibc.malloc.hugetlb=0", "xglibc.malloc.hugetlb=1", ""}) {
    setenv(kVariable, value, 1);
    forgetHugePagesRequest();
    EXPECT_EQ(variable(), std::string(value));
  }
  setVariable(saved);
}

}  // namespace
