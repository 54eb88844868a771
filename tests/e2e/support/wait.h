#pragma once

#include <chrono>
#include <functional>

namespace e2e {

// Polls the predicate until it holds or the timeout has passed, and tells
// which. The predicate is asked at least once, even with a zero timeout.
// Every wait of the suite goes through here, so none can hang.
bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pollInterval = std::chrono::milliseconds(20));

}  // namespace e2e
