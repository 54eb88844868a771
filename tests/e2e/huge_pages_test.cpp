// The launcher asks glibc for huge pages for the helper's large buffers; the
// request reaches the helper and none of WebKit's processes below it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/e2e/support/web_process.h"

namespace e2e {
namespace {

// The environment a process was started with, as "NAME=value" entries
// each ended by a NUL.
std::string startingEnvironment(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/environ", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool asksForHugePages(const std::string& environment) {
  return environment.find("glibc.malloc.hugetlb=1") != std::string::npos;
}

class HugePages : public SharedHelperTest {};

TEST_F(HugePages, TheHelperStartsWithThemAndItsWebProcessWithout) {
  EXPECT_TRUE(asksForHugePages(startingEnvironment(driven().run.helper.pid())));
  std::optional<pid_t> web;
  ASSERT_TRUE(waitUntil([&] { return (web = webProcessOf(driven().run.helper.pid())).has_value(); },
                        kReactionTimeout));
  std::string environment = startingEnvironment(*web);
  ASSERT_FALSE(environment.empty());
  EXPECT_FALSE(asksForHugePages(environment));
}

}  // namespace
}  // namespace e2e
