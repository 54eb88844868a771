#include "support/signal_state.h"

#include <fstream>
#include <string>

namespace e2e {

// Reads the caught-signal mask the kernel shows in /proc/<pid>/status. The
// blocked mask says nothing here: GLib blocks every signal for a moment
// while it starts a thread, and a blocked SIGTERM still kills on unblocking.
bool catchesSignal(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string field = "SigCgt:";
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0) {
      return (std::stoull(line.substr(field.size()), nullptr, 16) >> (sig - 1)) & 1U;
    }
  }
  return false;
}

}  // namespace e2e
