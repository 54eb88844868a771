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

// From a command in "test.json" to its reply: one 0.15 s tick when all is
// well, seconds on a machine busy with builds, longer while the helper
// reads a file of many megabytes.
inline constexpr std::chrono::milliseconds kReplyTimeout{20'000};

// From an input (a key, a file, a window activated) to what it causes: a
// few milliseconds to a tick, far more on a loaded machine.
inline constexpr std::chrono::milliseconds kReactionTimeout{10'000};

// How long a test lets pass before it trusts that something did not happen
// and never will: several 0.15 s ticks, and time for the window system.
inline constexpr std::chrono::milliseconds kNothingHappensTime{1'000};

}  // namespace e2e
