#pragma once

// Process facts and actions that every POSIX back-end answers the same way.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace platform::posix {

std::int64_t processId();
bool canSignal(std::int64_t pid);
[[noreturn]] void exitNow();
std::string currentDirectory();
double secondsSince1970();

// Notices that the process which started us has ended. An orphan is handed to
// the nearest subreaper rather than always to init (pid 1), so any change of
// the parent counts. So does init as the parent: a launcher that exits at
// once may be gone before this object first looks, and the orphan then
// starts out as init's child.
class LaunchingParent {
 public:
  LaunchingParent();
  bool gone() const;

 private:
  pid_t pidAtStart_;
};

}  // namespace platform::posix
