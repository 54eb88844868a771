#include "platform/posix/posix_process.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace platform::posix {

std::int64_t processId() { return getpid(); }

bool canSignal(std::int64_t pid) { return kill(static_cast<pid_t>(pid), 0) == 0; }

void exitNow() { _exit(0); }

std::string currentDirectory() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

double secondsSince1970() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LaunchingParent::LaunchingParent() : pidAtStart_(getppid()) {}

bool LaunchingParent::gone() const {
  pid_t parent = getppid();
  return parent == 1 || parent != pidAtStart_;
}

}  // namespace platform::posix
