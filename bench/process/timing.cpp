#include "process/timing.h"

#include <random>
#include <thread>

#include "tests/e2e/support/wait.h"

namespace bench {

nlohmann::json millisecondsOrNull(Clock::time_point start,
                                  const std::optional<Clock::time_point>& end) {
  if (!end) return nullptr;
  return std::chrono::duration<double, std::milli>(*end - start).count();
}

std::optional<Clock::time_point> momentWhen(const std::function<bool()>& condition,
                                            std::chrono::milliseconds timeout) {
  if (!e2e::waitUntil(condition, timeout, std::chrono::milliseconds(1))) return std::nullopt;
  return Clock::now();
}

void pauseBetween(std::chrono::milliseconds shortest, std::chrono::milliseconds longest) {
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::int64_t> length(shortest.count(), longest.count());
  std::this_thread::sleep_for(std::chrono::milliseconds(length(random)));
}

}  // namespace bench
