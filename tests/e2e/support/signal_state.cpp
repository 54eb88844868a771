#include "tests/e2e/support/signal_state.h"

#include <string>
#include <string_view>

#include "tests/support/proc_files.h"

namespace e2e {

namespace {

// Whether the signal's bit is set in one of the masks the kernel shows in
// /proc/<pid>/status (for its main thread).
bool maskHas(pid_t pid, std::string_view field, int sig) {
  auto mask = proc::statusField(pid, field);
  return mask && (std::stoull(*mask, nullptr, 16) >> (sig - 1)) & 1U;
}

}  // namespace

bool catchesSignal(pid_t pid, int sig) { return maskHas(pid, "SigCgt", sig); }

bool blocksSignal(pid_t pid, int sig) { return maskHas(pid, "SigBlk", sig); }

}  // namespace e2e
