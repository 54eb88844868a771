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
}

}  // namespace platform
