#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace platform::linux_directory_watch {

// Runs a look at a directory's files on a thread of its own (see
// Platform::watchDirectoryOffMain). It sleeps in poll() on an inotify
// descriptor where the directory's file system reports every change, and
// polls every `seconds` where it does not, or once inotify has nothing more
// to say: no descriptor or watch to be had (the user's limits), the
// directory removed, moved or unmounted. The kernel reports a removed
// directory only once nothing holds it any more, so while it sleeps on
// inotify the thread also checks every few seconds that the path still
// names the directory it watches.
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
  // Whether the path names another directory, or none, than the one watched.
  bool directoryReplaced() const;
  int timeoutMs(Clock::time_point beat, bool lookAtBeat,
                std::optional<Clock::time_point> deadline) const;

  const std::string directory_;
  Clock::duration interval_;
  std::function<std::optional<double>()> look_;
  int inotify_ = -1;
  std::optional<std::pair<dev_t, ino_t>> watched_;  // the directory inotify watches
  int wakeFd_ = -1;                                 // an eventfd: a look asked for, or the end
  std::atomic<bool> notified_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::linux_directory_watch
