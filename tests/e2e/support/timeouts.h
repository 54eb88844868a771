#pragma once

#include <chrono>

namespace e2e {

// From start to "helper.json": about a second for one helper on an idle
// two-core machine, several when a few start at once or the machine is busy.
inline constexpr std::chrono::milliseconds kStartTimeout{20'000};

// From SIGTERM to the end of the process: a fraction of a second, though
// tearing down several WebKit processes at once on a busy machine has
// taken more than one.
inline constexpr std::chrono::milliseconds kExitTimeout{10'000};

// The watchdog looks every two seconds; what it watches may die just after
// a look, and a loaded machine delays the next one a little.
inline constexpr std::chrono::milliseconds kWatchdogBound{2'500};

}  // namespace e2e
