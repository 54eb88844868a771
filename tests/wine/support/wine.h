#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/tool.h"

// Windows programs under Wine, as the suite runs them: the cross-built
// helper and the stand-ins beside it, in a Wine prefix made once for the
// whole run, on the X display of the Linux suite.
namespace e2e::wine {

// Success once the suite can run: the folder of the cross-built programs is
// named by TALLO_WINDOWS_BUILD and holds tallo-helper.exe, and WINEPREFIX
// names a prefix that has been made. The first call also settles the
// prefix for the suite (see wine.cpp); every test begins with it, so that
// without them each test fails with one message saying what is missing.
::testing::AssertionResult ready();

// The folder named by TALLO_WINDOWS_BUILD; ready() first.
std::filesystem::path buildDir();

// The Linux path as a program under Wine names it: drive Z: is the root of
// the Linux file system in every prefix Wine makes.
std::string windowsPath(const std::filesystem::path& path);

// The Windows program started under Wine with the arguments, as a child of
// this process: the Linux process is the Windows program itself, so its
// pid, signals and exit status are the program's.
ChildProcess startProgram(const std::filesystem::path& program,
                          const std::vector<std::string>& args,
                          const std::filesystem::path& workDir);

// The Windows program run to its end; nothing when it still runs after the
// timeout (it is then killed).
std::optional<ToolResult> runProgram(const std::filesystem::path& program,
                                     const std::vector<std::string>& args,
                                     std::chrono::milliseconds timeout);

// Ends every program of the prefix and its wineserver, and waits for that.
::testing::AssertionResult endEveryProgram();

// The suite's tests: each fails at once, saying why, when the suite cannot
// run (see ready()).
class WineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ready()); }
};

}  // namespace e2e::wine
