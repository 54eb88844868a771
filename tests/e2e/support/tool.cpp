#include "tests/e2e/support/tool.h"

#include <filesystem>

namespace e2e {

std::optional<ToolResult> runTool(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds timeout) {
  ChildProcess tool(argv, std::filesystem::current_path());
  const auto status = tool.waitExit(timeout);
  if (!status) return std::nullopt;
  return ToolResult{*status, tool.stdoutText()};
}

}  // namespace e2e
