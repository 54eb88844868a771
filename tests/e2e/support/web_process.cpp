#include "tests/e2e/support/web_process.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace e2e {
namespace {

std::filesystem::path procPath(pid_t pid) { return "/proc/" + std::to_string(pid); }

// The parent's pid: the field after the state, which follows the command
// name in parentheses; that name may hold spaces and parentheses itself.
std::optional<pid_t> parentOf(pid_t pid) {
  std::ifstream in(procPath(pid) / "stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  char state = 0;
  long parent = 0;
  if (std::sscanf(line.c_str() + nameEnd + 1, " %c %ld", &state, &parent) != 2) return std::nullopt;
  return static_cast<pid_t>(parent);
}

// The file name of the program, from the first argument of its command
// line: a process that has exited but is not yet reaped has none.
std::string programName(pid_t pid) {
  std::ifstream in(procPath(pid) / "cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return std::filesystem::path(first).filename();
}

std::multimap<pid_t, pid_t> childrenByParent() {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    if (auto parent = parentOf(pid)) children.emplace(*parent, pid);
  }
  return children;
}

}  // namespace

std::optional<pid_t> webProcessOf(pid_t helper) {
  const auto children = childrenByParent();
  std::vector<pid_t> found;
  std::vector<pid_t> parents{helper};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    for (auto [child, end] = children.equal_range(parent); child != end; ++child) {
      if (programName(child->second) == "WebKitWebProcess") found.push_back(child->second);
      parents.push_back(child->second);
    }
  }
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

}  // namespace e2e
