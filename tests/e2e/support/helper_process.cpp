#include "tests/e2e/support/helper_process.h"

#include <signal.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"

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
constexpr const char* kStandInHostScript =
    R"(pidFile=$1; shift; "$@" & echo $! > "$pidFile"; exec sleep 600)";

// The host that leaves: starts the helper in the background and exits.
constexpr const char* kLeavingHostScript = R"("$@" &)";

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

LaunchedHelper throughStandInHost(const std::vector<std::string>& helperCommand,
                                  const std::filesystem::path& workDir,
                                  const std::vector<int>& blocked) {
  const ScratchDir scratch;
  const auto pidFile = scratch.path() / "helper.pid";
  ChildProcess host(
      commandLine({"/bin/sh", "-c", kStandInHostScript, "sh", pidFile}, helperCommand), workDir,
      blocked);
  const auto pid = awaitPidFile(pidFile);
  if (!pid) throw std::runtime_error("the stand-in host did not start the helper");
  auto helper = ChildProcess::adopt(*pid, host);
  return {std::move(host), std::move(helper)};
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

LaunchedHelper launchHelper(const std::vector<std::string>& args,
                            const std::filesystem::path& workDir, const LaunchOptions& options) {
  const auto blocked = options.sigtermBlocked ? std::vector<int>{SIGTERM} : std::vector<int>{};
  switch (options.parent) {
    case LaunchOptions::Parent::standInHost:
      return throughStandInHost(helperCommandLine(args), workDir, blocked);
    case LaunchOptions::Parent::hostThatLeaves:
      return {ChildProcess(
                  commandLine({"/bin/sh", "-c", kLeavingHostScript, "sh"}, helperCommandLine(args)),
                  workDir, blocked),
              std::nullopt};
    case LaunchOptions::Parent::thisTest:
      break;
  }
  return {std::nullopt, ChildProcess(helperCommandLine(args), workDir, blocked)};
}

ChildProcess startHelper(const std::vector<std::string>& args,
                         const std::filesystem::path& workDir) {
  return std::move(*launchHelper(args, workDir, {}).helper);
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

}  // namespace e2e
