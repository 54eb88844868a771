#include "tests/e2e/support/web_process.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/proc_files.h"

namespace e2e {
namespace {

// The file name of the program, from the first argument of its command
// line: a process that has exited but is not yet reaped has none.
std::string programName(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return std::filesystem::path(first).filename();
}

}  // namespace

std::optional<pid_t> webProcessOf(pid_t helper) {
  std::vector<pid_t> found;
  for (pid_t process : proc::descendants(helper)) {
    if (programName(process) == "WebKitWebProcess") found.push_back(process);
  }
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

}  // namespace e2e
