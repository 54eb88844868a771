#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/directory_watch.h"
#include "tests/e2e/support/extension.h"
#include "tests/support/scratch_dir.h"

namespace e2e {

// The directory holding the fixture page "tallo.html".
std::filesystem::path fixtureDir();

// The program the extension starts: on Linux the launcher, which executes
// the helper from libexec/ beside it.
std::filesystem::path helperProgram();

// The usual options: the fixture page and the given data directory,
// followed by the extra arguments.
std::vector<std::string> helperArgs(const std::filesystem::path& dataDir,
                                    const std::vector<std::string>& extra = {});

// How a test has the helper started.
struct LaunchOptions {
  enum class Parent {
    // This process, which can signal and reap the helper.
    thisTest,
    // A stand-in for the host application, which starts the helper in the
    // background and idles until the test ends it: a test of what the
    // helper does when its launching parent dies. The helper's output goes
    // to the host's files. When the host dies the helper is handed to this
    // process, which must have become a child subreaper first.
    standInHost,
    // A shell that starts the helper in the background and exits at once,
    // as "tallo-helper ... &" followed by "exit" does: the helper may be
    // orphaned before it looks at its parent. It goes to init or a
    // subreaper, never to this process; a test knows it by the pid it
    // announces in "helper.json".
    hostThatLeaves,
  };
  Parent parent = Parent::thisTest;
  // SIGTERM blocked across the exec (of the host too, which passes it on),
  // as by a parent that spawns from a thread blocking it. Otherwise every
  // signal starts unblocked and at its default, whatever the test runner
  // blocks or ignores.
  bool sigtermBlocked = false;
};

// A helper that a test started: the helper itself while it is this
// process's to reap (every launch but hostThatLeaves), and the stand-in
// host, when the launch had one.
struct LaunchedHelper {
  std::optional<ChildProcess> host;
  std::optional<ChildProcess> helper;
};

// tallo-helper started with these arguments (the program path goes before
// them) in the working directory, as the options say. Every test starts
// its helpers through here. It needs an X display in DISPLAY.
LaunchedHelper launchHelper(const std::vector<std::string>& args,
                            const std::filesystem::path& workDir, const LaunchOptions& options);

// The common case of launchHelper(): this process starts the helper, with
// no signal blocked.
ChildProcess startHelper(const std::vector<std::string>& args,
                         const std::filesystem::path& workDir);

// Files by name, with their content.
using DataFiles = std::map<std::string, std::string>;

// Sound data for a helper whose page load the test awaits from outside
// (HelperRun::awaitLoaded).
inline const DataFiles kEmptySounds = {{"sounds.json", "[]"}};

// The common case: a helper with the fixture page and a fresh data
// directory of its own, which is also its working directory; the
// extension's view of that directory; and a watch on it that began before
// the helper started. The files are in the directory before the helper
// starts.
struct HelperRun {
  explicit HelperRun(const std::vector<std::string>& extra = {}, const DataFiles& files = {});

  // Success once the page has loaded, within the start-up timeout. Outside
  // test mode the only sign of that is the helper reading "sounds.json",
  // which must therefore be among the files given (kEmptySounds).
  ::testing::AssertionResult awaitLoaded();

  ScratchDir data;
  DirectoryWatch watch;
  ChildProcess helper;
  Extension extension;
};

}  // namespace e2e
