#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace bench {

// Whether the process exists and has not ended (a zombie has).
bool running(pid_t pid);

// CPU time the process has used so far, all its threads together.
struct CpuTime {
  std::int64_t scheduledNs = 0;  // the scheduler's count, in nanoseconds
  std::int64_t statTicks = 0;    // utime + stime of /proc/PID/stat, in clock ticks
};
CpuTime cpuTime(pid_t pid);
CpuTime operator-(const CpuTime& later, const CpuTime& earlier);
CpuTime& operator+=(CpuTime& sum, const CpuTime& more);

// How many times the process's main thread has given up the CPU of its
// own accord (voluntary_ctxt_switches of /proc/PID/task/PID/status): each
// time its loop went to sleep, so each wake-up but the one in progress.
std::int64_t mainThreadSleeps(pid_t pid);

// Memory of the process by /proc/PID/smaps_rollup, in KiB: its proportional
// share of every page it maps, and the pages no other process maps.
struct Memory {
  std::int64_t pssKib = 0;
  std::int64_t privateKib = 0;
  int processes = 0;
};
Memory memory(pid_t pid);
// The process and all its descendants.
Memory treeMemory(pid_t pid);

}  // namespace bench
