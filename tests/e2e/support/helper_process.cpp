#include "support/helper_process.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "support/files.h"
#include "support/timeouts.h"
#include "support/wait.h"

namespace e2e {

std::filesystem::path helperProgram() { return TALLO_HELPER_PATH; }

namespace {

std::vector<std::string> commandLine(std::vector<std::string> head,
                                     const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The helper's whole command line. It cannot start without an X display,
// and a test that runs it without one should say so rather than time out.
std::vector<std::string> helperCommandLine(const std::vector<std::string>& args) {
  if (std::getenv("DISPLAY") == nullptr) {
    throw std::runtime_error("no DISPLAY: run the end-to-end tests under xvfb-run");
  }
  return commandLine({helperProgram().string()}, args);
}

// The stand-in host: starts the helper in the background, tells its pid
// through a file, then idles in place so that it stays the helper's parent.
constexpr const char* kLauncherScript =
    R"(pidFile=$1; shift; "$@" & echo $! > "$pidFile"; exec sleep 600)";

std::optional<pid_t> awaitPidFile(const std::filesystem::path& pidFile) {
  std::optional<pid_t> pid;
  waitUntil(
      [&] {
        const auto value = readJsonFile(pidFile);
        if (value && value->is_number_integer()) pid = value->get<pid_t>();
        return pid.has_value();
      },
      std::chrono::seconds(5));
  return pid;
}

std::vector<std::string> argsOnceWritten(const std::filesystem::path& dataDir,
                                         const DataFiles& files,
                                         const std::vector<std::string>& extra) {
  for (const auto& [name, content] : files) writeFileWhole(dataDir / name, content);
  return helperArgs(dataDir, extra);
}

}  // namespace

std::filesystem::path fixtureDir() { return TALLO_E2E_FIXTURE_DIR; }

std::vector<std::string> helperArgs(const std::filesystem::path& dataDir,
                                    const std::vector<std::string>& extra) {
  return commandLine({"--ext", fixtureDir(), "--data", dataDir}, extra);
}

ChildProcess startHelper(const std::vector<std::string>& args,
                         const std::filesystem::path& workDir) {
  return ChildProcess(helperCommandLine(args), workDir);
}

HelperRun::HelperRun(const std::vector<std::string>& extra, const DataFiles& files)
    : watch(data.path()),
      helper(startHelper(argsOnceWritten(data.path(), files, extra), data.path())),
      extension(data.path()) {}

::testing::AssertionResult HelperRun::awaitLoaded() {
  if (!fileExists(data.path() / "sounds.json")) {
    return ::testing::AssertionFailure() << "no \"sounds.json\" to tell the page's load by";
  }
  if (waitUntil([&] { return watch.readSinceWritten("sounds.json"); }, kStartTimeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the page did not load";
}

LaunchedHelper launchHelperThroughParent(const std::vector<std::string>& args,
                                         const std::filesystem::path& workDir) {
  const ScratchDir scratch;
  const auto pidFile = scratch.path() / "helper.pid";
  ChildProcess launcher(
      commandLine({"/bin/sh", "-c", kLauncherScript, "sh", pidFile}, helperCommandLine(args)),
      workDir);
  const auto pid = awaitPidFile(pidFile);
  if (!pid) throw std::runtime_error("the launcher did not start the helper");
  auto helper = ChildProcess::adopt(*pid, launcher);
  return {std::move(launcher), std::move(helper)};
}

}  // namespace e2e
