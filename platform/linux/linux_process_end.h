#pragma once

#include <cstdint>
#include <functional>

namespace platform::linux_process_end {

// Calls `ended` on a thread of its own as soon as the process ends, through
// a pidfd (Linux 5.3 and later). False when there is none to be had: an
// older kernel, or a process already gone.
bool notifyWhenEnds(std::int64_t pid, std::function<void()> ended);

}  // namespace platform::linux_process_end
