#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/directory_watch.h"
#include "support/extension.h"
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

// tallo-helper started by this process with these arguments (the program
// path goes before them) in the working directory: for command lines that
// HelperRun does not make. It needs an X display in DISPLAY.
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

// tallo-helper started by a stand-in for the host application, so that a
// test can end the helper's launching parent. The launcher stays until it
// is signalled; the helper's output goes to the launcher's files. When the
// launcher dies the helper is handed to this process, which must have
// become a child subreaper first.
struct LaunchedHelper {
  ChildProcess launcher;
  ChildProcess helper;
};
LaunchedHelper launchHelperThroughParent(const std::vector<std::string>& args,
                                         const std::filesystem::path& workDir);

}  // namespace e2e
