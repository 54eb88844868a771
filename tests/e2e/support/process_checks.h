#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/e2e/support/child_process.h"

namespace e2e {

// Success when the process, and everything it started, wrote nothing to
// standard output or error; otherwise a failure quoting what it wrote.
::testing::AssertionResult printedNothing(const ChildProcess& process);

// Success when the process still runs after the duration (zero: now);
// otherwise a failure telling how it ended.
::testing::AssertionResult keepsRunningFor(ChildProcess& process,
                                           std::chrono::milliseconds duration);

// Sends SIGTERM, the host's way of ending the helper; success when the
// process then exits with status 0.
::testing::AssertionResult stopsCleanlyOnSigterm(ChildProcess& process);

// Lets the duration pass, or less as soon as one of the processes ends, so
// several "keeps running" checks can share one wait.
void waitWhileAllRun(const std::vector<ChildProcess*>& processes,
                     std::chrono::milliseconds duration);

}  // namespace e2e
