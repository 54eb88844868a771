#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/native.h"

namespace platform {

namespace {

// Runs inside the signal: only async-signal-safe calls are allowed here.
void exitAtOnce(int) { _exit(0); }

}  // namespace

void exitOnTermination() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = exitAtOnce;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  // A launcher may start the helper with SIGTERM blocked, and exec keeps it
  // so: it would then never arrive. Unblocked here, one sent meanwhile,
  // while the libraries were still loading, ends the process now.
  sigset_t termination;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &termination, nullptr);
}

}  // namespace platform
