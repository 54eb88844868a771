#include "tests/e2e/support/signal_state.h"

#include <fstream>
#include <string>

namespace e2e {

namespace {

// Whether the signal's bit is set in one of the masks the kernel shows in
// /proc/<pid>/status (for its main thread).
bool maskHas(pid_t pid, const std::string& field, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0) {
      return (std::stoull(line.substr(field.size()), nullptr, 16) >> (sig - 1)) & 1U;
    }
  }
  return false;
}

}  // namespace

bool catchesSignal(pid_t pid, int sig) { return maskHas(pid, "SigCgt:", sig); }

bool blocksSignal(pid_t pid, int sig) { return maskHas(pid, "SigBlk:", sig); }

}  // namespace e2e
