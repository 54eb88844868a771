// A helper that ends while a test drives it (a sanitizer report, a crash, an
// abort) fails that test at once: every wait gives up instead of running out
// its timeout, and the failure tells how the helper ended and which
// sanitizer report it left.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/helper_watch.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

TEST(HelperEnd, EndsTheWaitsAndTellsHowTheHelperEnded) {
  DrivenHelper driven;
  HelperWatch watch(driven.run.helper);
  ASSERT_TRUE(driven.awaitReady());

  driven.run.helper.signal(SIGABRT);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_FALSE(driven.state());
  // A reply that cannot come: the wait gave up rather than running out.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, kReplyTimeout);

  const auto told = watch.stillRuns();
  EXPECT_FALSE(told);
  EXPECT_NE(std::string(told.message()).find("killed by signal 6"), std::string::npos)
      << told.message();
}

// Sets an environment variable for the life of the object, then puts the
// previous value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

class SanitizerReport : public testing::TestWithParam<const char*> {};

// As scripts/sanitize.sh sends them: each sanitizer to files of its own,
// named by the path given and the process id.
TEST_P(SanitizerReport, IsFoundByTheProcessId) {
  const ScratchDir reports;
  const ScopedVariable options(
      GetParam(),
      "detect_leaks=1:log_path=" + (reports.path() / "sanitizer").string() + ":halt_on_error=1");
  const pid_t pid = getpid();
  EXPECT_EQ(sanitizerReportOf(pid), std::nullopt);

  const auto report = reports.path() / ("sanitizer." + std::to_string(pid));
  writeFileWhole(report, "runtime error");
  EXPECT_EQ(sanitizerReportOf(pid), report);
  EXPECT_EQ(sanitizerReportOf(pid + 1), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Variables, SanitizerReport,
                         testing::Values("ASAN_OPTIONS", "UBSAN_OPTIONS"));

}  // namespace
}  // namespace e2e
