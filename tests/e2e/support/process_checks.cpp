#include "tests/e2e/support/process_checks.h"

#include <signal.h>

#include <algorithm>

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"

namespace e2e {

::testing::AssertionResult printedNothing(const ChildProcess& process) {
  const auto out = process.stdoutText();
  const auto err = process.stderrText();
  if (out.empty() && err.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "stdout: \"" << out << "\"\nstderr: \"" << err << "\"";
}

::testing::AssertionResult keepsRunningFor(ChildProcess& process,
                                           std::chrono::milliseconds duration) {
  const auto status = process.waitExit(duration);
  if (!status) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ended early, " << ::testing::PrintToString(*status);
}

::testing::AssertionResult stopsCleanlyOnSigterm(ChildProcess& process) {
  process.signal(SIGTERM);
  const auto status = process.waitExit(kExitTimeout);
  if (status == ExitStatus::exited(0)) return ::testing::AssertionSuccess();
  if (!status) return ::testing::AssertionFailure() << "still running after SIGTERM";
  return ::testing::AssertionFailure() << "after SIGTERM, " << ::testing::PrintToString(*status);
}

void waitWhileAllRun(const std::vector<ChildProcess*>& processes,
                     std::chrono::milliseconds duration) {
  waitUntil(
      [&] {
        return std::any_of(processes.begin(), processes.end(), [](ChildProcess* process) {
          return process->waitExit(std::chrono::milliseconds(0)).has_value();
        });
      },
      duration);
}

}  // namespace e2e
