/*
 * Starts a program with its standard output and error going to files in a scratch directory, and
 * follows it until its exit status is collected. The constructor spawns; waiting polls without
 * blocking and stores the status once found, and that stored status then tells signalling and the
 * destructor that the pid is no longer theirs to use. An adopted process shares the output
 * directory of its launcher, so both read the same two files.
 */
#include "tests/e2e/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"

extern char** environ;

namespace e2e {
namespace {

class SpawnSettings {
 public:
  SpawnSettings(const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                const std::filesystem::path& workDir, const std::vector<int>& blockedSignals) {
    // File actions run in the child in the order they are added, so the output paths are opened
    // before the directory changes.
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions_, 2, stderrFile.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addchdir_np(&actions_, workDir.c_str());
    startWithSignals(blockedSignals);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  // Whatever the test runner blocks or ignores must not leak into the
  // child: the tests count on the default handling of every signal, and
  // block only what they mean to.
  void startWithSignals(const std::vector<int>& blockedSignals) {
    posix_spawnattr_init(&attributes_);
    sigset_t blocked, all;
    sigemptyset(&blocked);
    for (int number : blockedSignals) sigaddset(&blocked, number);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &blocked);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    // Without these flags posix_spawn ignores the mask and the default set stored above.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Doesn't block: a process still running gives nullopt, and so does a failed waitpid. An exit with
// 127 becomes exited(127), a death by SIGKILL killedBy(9).
std::optional<ExitStatus> reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  if (WIFSIGNALED(status)) return ExitStatus::killedBy(WTERMSIG(status));
  return ExitStatus::exited(WEXITSTATUS(status));
}

}  // namespace

void PrintTo(const ExitStatus& status, std::ostream* out) {
  if (status.bySignal) {
    *out << "killed by signal " << status.number << " (" << strsignal(status.number) << ")";
  } else {
    *out << "exit status " << status.number;
  }
}

// Needs at least the program name in argv, which is looked up through PATH if it has no slash.
ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& workDir,
                           const std::vector<int>& blockedSignals)
    : output_(std::make_shared<const ScratchDir>()) {
  const SpawnSettings settings(output_->path() / "stdout", output_->path() / "stderr", workDir,
                               blockedSignals);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int error =
      posix_spawnp(&pid_, args[0], settings.actions(), settings.attributes(), args.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
}

// The exit status can be collected only if the pid is a child of this process, for instance an
// orphan handed over after becomeChildSubreaper.
ChildProcess ChildProcess::adopt(pid_t pid, const ChildProcess& launcher) {
  return ChildProcess(pid, launcher.output_);
}

ChildProcess::ChildProcess(pid_t adopted, std::shared_ptr<const ScratchDir> output)
    : output_(std::move(output)), pid_(adopted) {}

ChildProcess::~ChildProcess() {
  // A moved-from object has pid -1 and must not kill the process its new owner holds.
  if (pid_ <= 0 || exit_) return;
  kill(pid_, SIGKILL);
  // SIGKILL cannot be blocked or handled, so this wait ends, and it leaves no zombie behind.
  waitpid(pid_, nullptr, 0);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : output_(std::move(other.output_)), pid_(std::exchange(other.pid_, -1)), exit_(other.exit_) {}

void ChildProcess::signal(int sig) const {
  // Once reaped, the pid may already belong to some other process.
  if (!exit_) kill(pid_, sig);
}

std::optional<ExitStatus> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
  // Looks every 5 ms; on a timeout the result is empty and the process is left running.
  waitUntil([this] { return ended().has_value(); }, timeout, std::chrono::milliseconds(5));
  return exit_;
}

std::optional<ExitStatus> ChildProcess::ended() {
  // The kernel gives out a status only once, so it is kept for later calls.
  if (!exit_) exit_ = reap(pid_);
  return exit_;
}

std::string ChildProcess::stdoutText() const { return readTextFile(output_->path() / "stdout"); }

std::string ChildProcess::stderrText() const { return readTextFile(output_->path() / "stderr"); }

// Orphaned descendants are then reparented to this process instead of init, which lets it wait for
// them.
bool becomeChildSubreaper() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

}  // namespace e2e
