#pragma once

#include <cstdint>
#include <functional>

namespace platform::macos_process_end {

// Calls `ended` on a background dispatch queue as soon as the process ends
// (a dispatch source over kqueue's process filter). False when no source
// could be made.
bool notifyWhenEnds(std::int64_t pid, std::function<void()> ended);

}  // namespace platform::macos_process_end
