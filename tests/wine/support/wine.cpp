#include "tests/wine/support/wine.h"

#include <cstdlib>

#include "tests/support/files.h"

namespace e2e::wine {
namespace {

// Starting Wine's own programs (reg, wineserver) in a settled prefix takes a
// second or two; a prefix brought up to date first takes tens of seconds.
constexpr std::chrono::milliseconds kWineToolTimeout{120'000};

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

::testing::AssertionResult ranCleanly(const std::optional<ToolResult>& result,
                                      const std::string& what) {
  if (!result) return ::testing::AssertionFailure() << what << " did not finish";
  if (result->status != ExitStatus::exited(0)) {
    return ::testing::AssertionFailure()
           << what << " ended with " << ::testing::PrintToString(result->status);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult surroundingsFound() {
  const std::filesystem::path build = environmentValue("TALLO_WINDOWS_BUILD");
  const std::filesystem::path prefix = environmentValue("WINEPREFIX");
  if (build.empty() || prefix.empty() || !build.is_absolute() || !prefix.is_absolute()) {
    return ::testing::AssertionFailure()
           << "the suite under Wine needs TALLO_WINDOWS_BUILD (the absolute path of the folder "
              "of the cross-built tallo-helper.exe and its stand-ins) and WINEPREFIX (an absolute "
              "path to a Wine prefix made for the run): scripts/windows.sh sets both";
  }
  if (!fileExists(build / "tallo-helper.exe")) {
    return ::testing::AssertionFailure() << "no tallo-helper.exe in " << build;
  }
  if (!fileExists(prefix / "system.reg")) {
    return ::testing::AssertionFailure() << "no Wine prefix made in " << prefix;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult setX11DriverOption(const char* name, const char* value) {
  const auto result = runTool({"wine", "reg", "add", R"(HKCU\Software\Wine\X11 Driver)", "/v", name,
                               "/t", "REG_SZ", "/d", value, "/f"},
                              kWineToolTimeout);
  return ranCleanly(result, std::string("wine reg add ") + name);
}

// Two settings of Wine's X11 driver make it behave as Windows does on the
// suite's X server, which has no window manager:
// - Wine makes a window the foreground one only when asked through
//   WM_TAKE_FOCUS, which only a window manager sends. Told not to wait for
//   that, it follows the X keyboard focus, which xdotool moves.
// - Wine hands a window to the window manager once it is active, and does
//   so by taking it off the screen and putting it back: the panel loses the
//   keyboard focus the first time it moves while active, and with it the
//   activation. With no window manager to hand it to, nothing is handed.
::testing::AssertionResult behaveAsWindowsDoes() {
  if (auto set = setX11DriverOption("UseTakeFocus", "N"); !set) return set;
  return setX11DriverOption("Managed", "N");
}

::testing::AssertionResult settle() {
  if (auto found = surroundingsFound(); !found) return found;
  // Wine's own diagnostics would pass for the helper's output.
  setenv("WINEDEBUG", "-all", 1);
  // No prompt to install Mono or Gecko, should Wine bring the prefix up to date.
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  // A wineserver left from an earlier program may serve another X display.
  if (auto ended = endEveryProgram(); !ended) return ended;
  return behaveAsWindowsDoes();
}

}  // namespace

::testing::AssertionResult ready() {
  static const ::testing::AssertionResult settled = settle();
  return settled;
}

std::filesystem::path buildDir() { return environmentValue("TALLO_WINDOWS_BUILD"); }

std::string windowsPath(const std::filesystem::path& path) {
  std::string text = "Z:" + std::filesystem::absolute(path).lexically_normal().string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

ChildProcess startProgram(const std::filesystem::path& program,
                          const std::vector<std::string>& args,
                          const std::filesystem::path& workDir) {
  std::vector<std::string> argv = {"wine", program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return ChildProcess(argv, workDir);
}

std::optional<ToolResult> runProgram(const std::filesystem::path& program,
                                     const std::vector<std::string>& args,
                                     std::chrono::milliseconds timeout) {
  std::vector<std::string> argv = {"wine", program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runTool(argv, timeout);
}

::testing::AssertionResult endEveryProgram() {
  // Its status is 1 when there was no wineserver to end.
  if (!runTool({"wineserver", "-k"}, kWineToolTimeout)) {
    return ::testing::AssertionFailure() << "wineserver -k did not finish";
  }
  return ranCleanly(runTool({"wineserver", "-w"}, kWineToolTimeout), "wineserver -w");
}

}  // namespace e2e::wine
