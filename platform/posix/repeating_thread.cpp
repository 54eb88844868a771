#include "platform/posix/repeating_thread.h"

#include <algorithm>

namespace platform::posix {

RepeatingThread::RepeatingThread(double seconds, std::function<void()> block)
    : interval_(std::max(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(seconds)),
                         std::chrono::steady_clock::duration(1))),
      block_(std::move(block)),
      thread_([this] { run(); }) {}

RepeatingThread::~RepeatingThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  thread_.join();
}

void RepeatingThread::run() {
  auto due = std::chrono::steady_clock::now() + interval_;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopped_.wait_until(lock, due, [this] { return stopping_; })) return;
    lock.unlock();
    block_();
    auto now = std::chrono::steady_clock::now();
    do due += interval_;
    while (due <= now);
    lock.lock();
  }
}

}  // namespace platform::posix
