#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"

namespace e2e {

struct ToolResult {
  ExitStatus status;
  std::string output;  // what it wrote to standard output
};

// Runs a command line tool (xdotool, xprop, ...) to its end; nothing when
// it is still running after the timeout, in which case it is killed.
std::optional<ToolResult> runTool(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds timeout);

}  // namespace e2e
