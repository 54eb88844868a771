#include "platform/posix/posix_process.h"

#include <signal.h>
#include <unistd.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <filesystem>
#include <system_error>

namespace platform::posix {

std::int64_t processId() { return getpid(); }

bool canSignal(std::int64_t pid) { return kill(static_cast<pid_t>(pid), 0) == 0; }

// In a sanitizer build this is the one moment to look for leaks: _exit
// skips LeakSanitizer's check at exit, and the SIGTERM handler may do
// nothing but end the process.
void exitNow() {
#ifdef __SANITIZE_ADDRESS__
  __lsan_do_leak_check();
#endif
  _exit(0);
}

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

bool LaunchingParent::gone() const { return getppid() != pidAtStart_; }

}  // namespace platform::posix
