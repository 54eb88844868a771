#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/wait.h"

namespace e2e {

// The file in which the sanitizers wrote their report on the process, when
// the environment sends reports to files (log_path in ASAN_OPTIONS or
// UBSAN_OPTIONS, as scripts/sanitize.sh sets it) and there is one.
std::optional<std::filesystem::path> sanitizerReportOf(pid_t pid);

// Watches a helper that a test file shares. While it lives, every wait gives
// up as soon as the helper has ended (a sanitizer report, a crash, an
// abort), so the test that was running fails at once instead of waiting out
// its timeouts. It must go before the test ends the helper on purpose.
class HelperWatch {
 public:
  explicit HelperWatch(ChildProcess& helper);

  // Success while the helper runs; once it has ended, a failure telling how
  // and naming the sanitizer report, if there is one.
  ::testing::AssertionResult stillRuns();

 private:
  ChildProcess& helper_;
  WaitsGiveUpWhen giveUp_;
};

}  // namespace e2e
