#include "tests/e2e/support/wait.h"

#include <algorithm>
#include <cassert>
#include <thread>
#include <utility>

namespace e2e {
namespace {

const std::function<bool()>* giveUpCondition = nullptr;

bool givesUp() { return giveUpCondition && (*giveUpCondition)(); }

}  // namespace

bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pollInterval) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!predicate()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline || givesUp()) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pollInterval, deadline - now));
  }
  return true;
}

WaitsGiveUpWhen::WaitsGiveUpWhen(std::function<bool()> condition)
    : condition_(std::move(condition)) {
  assert(giveUpCondition == nullptr);
  giveUpCondition = &condition_;
}

WaitsGiveUpWhen::~WaitsGiveUpWhen() { giveUpCondition = nullptr; }

}  // namespace e2e
