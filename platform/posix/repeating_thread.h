#pragma once

// A block run at a steady pace on a thread of its own, in portable C++, so
// that every back-end can keep work off its main loop.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::posix {

// Runs the block every `seconds` from its creation until it is destroyed.
// Like the main loop's repeating timers it keeps to its schedule: a run that
// overruns drops the times it missed rather than running back to back.
class RepeatingThread {
 public:
  RepeatingThread(double seconds, std::function<void()> block);
  // Stops the thread and waits for it: at once while it waits for the next
  // time, after the block returns while the block runs.
  ~RepeatingThread();

  RepeatingThread(const RepeatingThread&) = delete;
  RepeatingThread& operator=(const RepeatingThread&) = delete;

 private:
  void run();

  std::chrono::steady_clock::duration interval_;
  std::function<void()> block_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace platform::posix
