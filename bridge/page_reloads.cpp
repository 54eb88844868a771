#include "bridge/page_reloads.h"

#include <algorithm>

std::optional<double> PageReloads::ended(double now) {
  if (loadedAt_ && now - *loadedAt_ >= kSettledSeconds) nextDelay_ = 0;
  loadedAt_.reset();
  if (due_) return std::nullopt;
  due_ = true;
  double delay = nextDelay_;
  nextDelay_ = std::clamp(delay * 2, kFirstDelaySeconds, kLongestDelaySeconds);
  return delay;
}

void PageReloads::reloading() { due_ = false; }

void PageReloads::loaded(double now) { loadedAt_ = now; }
