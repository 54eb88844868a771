#pragma once

// Process facts and actions on Windows.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform::windows {

std::int64_t processId();
// Whether the process exists and has not ended: the question that signal 0
// answers on POSIX.
bool canSignal(std::int64_t pid);
// Calls `ended` on a thread of the system's pool when the process ends;
// false when it cannot be waited for (it has gone, or may not be opened).
bool notifyWhenProcessEnds(std::int64_t pid, std::function<void()> ended);
[[noreturn]] void exitNow();
std::string currentDirectory();
// The user's local application data (%LOCALAPPDATA%): Windows has no
// temporary directory private to the user's session; empty if unknown.
std::string localAppData();
double secondsSince1970();

// Notices that the process which started this one has ended. Windows keeps
// no parent link that follows the parent's end, and reuses process ids, so
// the parent is found once at start and held open: its handle tells its end
// even after its id has been given to another process.
class LaunchingParent {
 public:
  LaunchingParent();
  ~LaunchingParent();
  LaunchingParent(const LaunchingParent&) = delete;
  LaunchingParent& operator=(const LaunchingParent&) = delete;

  bool gone() const;

 private:
  HANDLE parent_ = nullptr;  // none: the parent had already gone at start
};

}  // namespace platform::windows
