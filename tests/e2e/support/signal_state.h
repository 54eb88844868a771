#pragma once

#include <sys/types.h>

namespace e2e {

// Whether the process has installed a handler of its own for the signal.
// Until then the signal's default action applies: for SIGTERM, death by
// the signal rather than an orderly exit.
bool catchesSignal(pid_t pid, int sig);

}  // namespace e2e
