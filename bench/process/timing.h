#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "process/file_arrival.h"

namespace bench {

// Milliseconds from `start` to `end`; null when `end` never came.
nlohmann::json millisecondsOrNull(Clock::time_point start,
                                  const std::optional<Clock::time_point>& end);

// The moment the condition was first seen to hold, looking every
// millisecond; nothing when it has not held within the timeout.
std::optional<Clock::time_point> momentWhen(const std::function<bool()>& condition,
                                            std::chrono::milliseconds timeout);

// A pause of random length within the bounds, so that a measured event
// falls at any phase of the helper's 0.15 s heartbeat.
void pauseBetween(std::chrono::milliseconds shortest, std::chrono::milliseconds longest);

}  // namespace bench
