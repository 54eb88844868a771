#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace platform::linux_directory_watch {

// Runs a look at a directory's files on a thread of its own (see
// Platform::watchDirectoryOffMain). It sleeps in poll() on an inotify
// descriptor where the directory's file system reports every change, and
// polls every `seconds` where it does not, or once inotify has nothing more
// to say: no descriptor or watch to be had (the user's limits), the
// directory removed, moved or unmounted.
class DirectoryWatch {
 public:
  DirectoryWatch(const std::string& directory, double seconds,
                 std::function<std::optional<double>()> look);
  // Stops the thread and waits for it.
  ~DirectoryWatch();

  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // From any thread: look at the next beat of `seconds`.
  void lookAtNextBeat();
  // Whether the thread sleeps until the system reports a change (tests).
  bool notified() const { return notified_; }

 private:
  using Clock = std::chrono::steady_clock;

  void run();
  // Drops inotify once it has nothing more to report.
  void readEvents();
  void stopNotifications();
  int timeoutMs(Clock::time_point beat, bool lookAtBeat,
                std::optional<Clock::time_point> deadline) const;

  Clock::duration interval_;
  std::function<std::optional<double>()> look_;
  int inotify_ = -1;
  int wakeFd_ = -1;  // an eventfd: a look asked for, or the end
  std::atomic<bool> notified_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::linux_directory_watch
