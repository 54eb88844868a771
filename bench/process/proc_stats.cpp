#include "process/proc_stats.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/proc_files.h"

namespace bench {
namespace {

std::filesystem::path procPath(pid_t pid) { return "/proc/" + std::to_string(pid); }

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
  auto stat = proc::Stat::of(pid);
  return stat && stat->state() != 'Z' && stat->state() != 'X';
}

// The scheduler's count per thread is exact to the nanosecond; the stat
// fields come in clock ticks of 10 ms, too coarse for a process that sleeps.
CpuTime cpuTime(pid_t pid) {
  CpuTime time;
  time.scheduledNs = processRunNs(pid);
  if (auto stat = proc::Stat::of(pid)) time.statTicks = stat->field(14) + stat->field(15);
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
  for (pid_t child : proc::descendants(pid)) {
    Memory one = memory(child);
    sum.pssKib += one.pssKib;
    sum.privateKib += one.privateKib;
    sum.processes += one.processes;
  }
  return sum;
}

}  // namespace bench
