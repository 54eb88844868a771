#include "tests/support/proc_files.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace proc {
namespace {

std::filesystem::path procPath(pid_t pid) { return "/proc/" + std::to_string(pid); }

std::multimap<pid_t, pid_t> childrenByParent() {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    if (auto stat = Stat::of(pid)) children.emplace(stat->parent(), pid);
  }
  return children;
}

}  // namespace

std::optional<Stat> Stat::of(pid_t pid) {
  std::ifstream in(procPath(pid) / "stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(nameEnd + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  if (fields.size() < 2) return std::nullopt;
  return Stat(std::move(fields));
}

char Stat::state() const { return fields_[0].front(); }

pid_t Stat::parent() const { return static_cast<pid_t>(field(4)); }

std::int64_t Stat::field(std::size_t number) const {
  const std::size_t index = number - 3;
  return index < fields_.size() ? std::stoll(fields_[index]) : 0;
}

std::optional<std::string> statusField(pid_t pid, std::string_view name) {
  std::ifstream status(procPath(pid) / "status");
  const std::string key = std::string(name) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const auto start = line.find_first_not_of(" \t", key.size());
    return start == std::string::npos ? "" : line.substr(start);
  }
  return std::nullopt;
}

std::vector<pid_t> descendants(pid_t pid) {
  const auto children = childrenByParent();
  std::vector<pid_t> found;
  std::vector<pid_t> parents{pid};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    for (auto [child, end] = children.equal_range(parent); child != end; ++child) {
      found.push_back(child->second);
      parents.push_back(child->second);
    }
  }
  return found;
}

}  // namespace proc
