#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace e2e {

// How a process ended: its exit code, or the signal that killed it.
struct ExitStatus {
  bool bySignal = false;
  int number = 0;

  static ExitStatus exited(int code) { return {false, code}; }
  static ExitStatus killedBy(int signal) { return {true, signal}; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

void PrintTo(const ExitStatus& status, std::ostream* out);

// A process started by the test, killed and reaped when the object goes
// away if it still runs. Its standard input is /dev/null; its standard
// output and error, and those of everything it starts, go to files of
// its own that the test can read at any time.
class ChildProcess {
 public:
  // argv[0] is looked up in PATH unless it holds a slash. The process
  // starts with the given signals blocked and every other one unblocked,
  // all at their default action.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
               const std::vector<int>& blockedSignals = {});
  // Takes charge of a process that the launcher started and that is, or
  // will be, handed to this process (see becomeChildSubreaper). Having
  // inherited the launcher's output, it reads back from the same files.
  static ChildProcess adopt(pid_t pid, const ChildProcess& launcher);

  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Does nothing once the process has been seen to end.
  void signal(int sig) const;
  // How the process ended, once it has; nothing if it still runs when the
  // timeout has passed. A zero timeout only looks.
  std::optional<ExitStatus> waitExit(std::chrono::milliseconds timeout);
  // How the process ended, if it has: a look that never waits, so that a
  // wait's own give-up condition can ask it.
  std::optional<ExitStatus> ended();

  std::string stdoutText() const;
  std::string stderrText() const;

 private:
  ChildProcess(pid_t adopted, std::shared_ptr<const ScratchDir> output);

  std::shared_ptr<const ScratchDir> output_;
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
};

// Makes orphaned descendants of this process its children instead of
// init's, so a test can end a launcher and still reap what it started.
// Tells whether that worked.
bool becomeChildSubreaper();

}  // namespace e2e
