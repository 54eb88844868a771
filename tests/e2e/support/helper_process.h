#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/extension.h"
#include "support/scratch_dir.h"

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

// tallo-helper started with these arguments (the program path goes before
// them) in the working directory. It needs an X display in DISPLAY.
class HelperProcess : public ChildProcess {
 public:
  HelperProcess(const std::vector<std::string>& args, const std::filesystem::path& workDir);
};

// Files by name, with their content.
using DataFiles = std::map<std::string, std::string>;

// The common case: a helper with the fixture page and a fresh data
// directory of its own, which is also its working directory, and the
// extension's view of that directory. The files are in the directory
// before the helper starts.
struct HelperRun {
  explicit HelperRun(const std::vector<std::string>& extra = {}, const DataFiles& files = {});

  ScratchDir data;
  HelperProcess helper;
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
