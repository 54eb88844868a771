#pragma once

#include <sys/types.h>

namespace e2e {

// Whether the process has installed a handler of its own for the signal.
// Until then the signal's default action applies: for SIGTERM, death by
// the signal rather than an orderly exit.
bool catchesSignal(pid_t pid, int sig);

// Whether the process's main thread blocks the signal: it then stays
// pending until unblocked. On its own this says little (GLib blocks every
// signal for a moment while it starts a thread); before the helper's
// handler exists it means the launcher is holding SIGTERM back.
bool blocksSignal(pid_t pid, int sig);

}  // namespace e2e
