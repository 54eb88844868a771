#include "platform/linux/linux_process_end.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform::linux_process_end {

// The thread waits in poll() and costs nothing until the process ends. It
// is never stopped: what it waits for ends the helper, and the helper's own
// end takes it along.
bool notifyWhenEnds(std::int64_t pid, std::function<void()> ended) {
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (pidfd < 0) return false;
  std::thread([pidfd, ended = std::move(ended)] {
    pollfd watched{pidfd, POLLIN, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
    ::close(pidfd);
    ended();
  }).detach();
  return true;
}

}  // namespace platform::linux_process_end
