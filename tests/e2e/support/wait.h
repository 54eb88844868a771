#pragma once

#include <chrono>
#include <functional>

namespace e2e {

// Polls the predicate until it holds or the timeout has passed, and tells
// which. The predicate is asked at least once, even with a zero timeout.
// Every wait of the suite goes through here, so none can hang.
bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pollInterval = std::chrono::milliseconds(20));

// While one lives, every wait gives up as soon as the condition holds, as if
// its timeout had passed: once the helper that a test drives has ended,
// nothing the test waits for will come. One at a time; the condition must
// not wait itself.
class WaitsGiveUpWhen {
 public:
  explicit WaitsGiveUpWhen(std::function<bool()> condition);
  ~WaitsGiveUpWhen();
  WaitsGiveUpWhen(const WaitsGiveUpWhen&) = delete;
  WaitsGiveUpWhen& operator=(const WaitsGiveUpWhen&) = delete;

 private:
  std::function<bool()> condition_;
};

}  // namespace e2e
