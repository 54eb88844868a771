#include "process/proc_stats.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {
namespace {

std::filesystem::path procPath(pid_t pid) { return "/proc/" + std::to_string(pid); }

// The fields of /proc/PID/stat after the command name, which may hold
// spaces and parentheses of its own: field 3 (state) comes first.
std::vector<std::string> statFields(pid_t pid) {
  std::ifstream in(procPath(pid) / "stat");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> fields;
  auto end = line.rfind(')');
  if (end == std::string::npos) return fields;
  std::istringstream rest(line.substr(end + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

std::int64_t statField(const std::vector<std::string>& fields, size_t number) {
  size_t index = number - 3;
  return index < fields.size() ? std::stoll(fields[index]) : 0;
}

std::multimap<pid_t, pid_t> childrenByParent() {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = std::stoi(name);
    auto fields = statFields(pid);
    if (!fields.empty()) children.emplace(pid_t(statField(fields, 4)), pid);
  }
  return children;
}

// The process's CPU-time clock: the scheduler's count over all its threads,
// those that have ended included. A sum over /proc/PID/task/*/schedstat
// loses a thread that ends between two readings and can go backwards.
std::int64_t processRunNs(pid_t pid) {
  clockid_t clock{};
  timespec time{};
  if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &time) != 0) return 0;
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

std::int64_t smapsKib(const std::string& text, const std::string& key) {
  std::int64_t sum = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key, 0) == 0) sum += std::stoll(line.substr(key.size()));
  }
  return sum;
}

}  // namespace

bool running(pid_t pid) {
  auto fields = statFields(pid);
  return !fields.empty() && fields[0] != "Z" && fields[0] != "X";
}

std::vector<pid_t> descendants(pid_t pid) {
  auto children = childrenByParent();
  std::vector<pid_t> found;
  std::vector<pid_t> parents{pid};
  while (!parents.empty()) {
    pid_t parent = parents.back();
    parents.pop_back();
    for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
      found.push_back(it->second);
      parents.push_back(it->second);
    }
  }
  return found;
}

// The scheduler's count per thread is exact to the nanosecond; the stat
// fields come in clock ticks of 10 ms, too coarse for a process that sleeps.
CpuTime cpuTime(pid_t pid) {
  CpuTime time;
  time.scheduledNs = processRunNs(pid);
  auto fields = statFields(pid);
  time.statTicks = statField(fields, 14) + statField(fields, 15);
  return time;
}

CpuTime operator-(const CpuTime& later, const CpuTime& earlier) {
  return {later.scheduledNs - earlier.scheduledNs, later.statTicks - earlier.statTicks};
}

CpuTime& operator+=(CpuTime& sum, const CpuTime& more) {
  sum.scheduledNs += more.scheduledNs;
  sum.statTicks += more.statTicks;
  return sum;
}

std::int64_t mainThreadSleeps(pid_t pid) {
  std::ifstream in(procPath(pid) / "task" / std::to_string(pid) / "status");
  const std::string key = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
  }
  return 0;
}

Memory memory(pid_t pid) {
  std::ifstream in(procPath(pid) / "smaps_rollup");
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().empty()) return {};
  return {smapsKib(text.str(), "Pss:"),
          smapsKib(text.str(), "Private_Clean:") + smapsKib(text.str(), "Private_Dirty:"), 1};
}

Memory treeMemory(pid_t pid) {
  Memory sum = memory(pid);
  for (pid_t child : descendants(pid)) {
    Memory one = memory(child);
    sum.pssKib += one.pssKib;
    sum.privateKib += one.privateKib;
    sum.processes += one.processes;
  }
  return sum;
}

}  // namespace bench
