// tallo-helper as the extension starts it: holds SIGTERM back, then becomes
// the helper itself, libexec/tallo-helper beside this program, with the same
// arguments and the same process id.
//
// The helper links GTK and WebKit. Before its first instruction runs, the
// dynamic loader spends some tens of milliseconds mapping and relocating
// them, and a SIGTERM in that time would end the process by the signal
// instead of with status 0. A blocked signal stays pending across exec; the
// helper unblocks it as soon as its handler is in place. This program needs
// nothing but the C library, so its own such moment lasts microseconds.
//
// It also asks glibc to back the helper's large buffers with huge pages, a
// request that only a program's start can make (linux_huge_pages.h).
//
// When there is no helper to become, it still prints nothing, but its exit
// status says why, as a shell's does: 127 when the helper is not there, 126
// when it cannot be executed. An extension that starts it can tell a broken
// installation from a helper that ran.

#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/linux/linux_huge_pages.h"

namespace {

constexpr char kProgram[] = "libexec/tallo-helper";
constexpr int kNotFound = 127;
constexpr int kNotExecutable = 126;

// The helper's path, from this program's own: its directory joined with
// kProgram. False when it does not fit.
bool helperPath(char (&path)[PATH_MAX]) {
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (!slash || (slash + 1 - path) + sizeof kProgram > sizeof path) return false;
  std::memcpy(slash + 1, kProgram, sizeof kProgram);
  return true;
}

}  // namespace

int main(int, char** argv) {
  sigset_t termination;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  sigprocmask(SIG_BLOCK, &termination, nullptr);

  char path[PATH_MAX];
  if (!helperPath(path)) return kNotFound;
  platform::linux_huge_pages::askForHugePages();
  execv(path, argv);
  return errno == ENOENT ? kNotFound : kNotExecutable;
}
