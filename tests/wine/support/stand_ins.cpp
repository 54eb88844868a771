#include "tests/wine/support/stand_ins.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/wine/support/wine.h"
#include "tests/wine/support/wine_desktop.h"

namespace e2e::wine {
namespace {

// Unique across the test process, so each window is found by its title.
std::string freshTitle(const std::string& executable) {
  static std::atomic<int> last{0};
  return "Stand-in " + executable + " " + std::to_string(++last);
}

std::optional<std::uint32_t> awaitPidFile(const std::filesystem::path& file) {
  std::optional<std::uint32_t> pid;
  waitUntil(
      [&] {
        const auto value = readJsonFile(file);
        if (value && value->is_number_unsigned()) pid = value->get<std::uint32_t>();
        return pid.has_value();
      },
      kStartTimeout, std::chrono::milliseconds(50));
  return pid;
}

// How often a stand-in is given the focus before it counts as unable to
// come to the front, and how long Wine has to bring it there each time.
constexpr int kFocusAttempts = 3;
constexpr std::chrono::milliseconds kFocusEventTime{3'000};

// The longest a file holder holds on when the test never releases it.
constexpr std::chrono::milliseconds kLongestHold{30'000};

}  // namespace

StandInApp::StandInApp(const std::string& executable)
    : title_(freshTitle(executable)),
      process_(startProgram(buildDir() / executable, {windowsPath(scratch_.file("pid")), title_},
                            scratch_.path())) {
  const auto pid = awaitPidFile(scratch_.file("pid"));
  if (!pid) throw std::runtime_error(executable + " did not come up under Wine");
  windowsPid_ = *pid;
  const auto window = awaitWindowTitled(title_);
  if (!window) throw std::runtime_error("no X window titled \"" + title_ + "\"");
  window_ = *window;
}

// Each Wine program reads its own focus events. When the X focus moves from
// one to another, the one losing it may put Wine's desktop in front just
// after the other came to the front, and nothing moves it back: the focus
// is then taken away and given again, which brings a new focus event.
::testing::AssertionResult StandInApp::bringToFront() const {
  for (int attempt = 0; attempt < kFocusAttempts; ++attempt) {
    if (attempt > 0) {
      if (auto away = desktop::focus(rootWindow()); !away) return away;
    }
    if (auto focused = desktop::focus(window_); !focused) return focused;
    if (!waitUntil([&] { return focusedWindow() == window_; }, kReactionTimeout)) {
      return ::testing::AssertionFailure() << "\"" << title_ << "\" did not get the X focus";
    }
    if (waitUntil([&] { return isInFront(); }, kFocusEventTime)) {
      // The helper looks at the foreground window once a tick.
      std::this_thread::sleep_for(kNothingHappensTime);
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << "\"" << title_ << "\" did not come to the front";
}

bool StandInApp::isInFront() const {
  const auto result = runProgram(buildDir() / "foreground_probe.exe", {}, kReactionTimeout);
  return result && result->status == ExitStatus::exited(0) && result->output == title_;
}

std::optional<bool> hotKeyHeld(unsigned virtualKey, unsigned modifiers) {
  const auto result =
      runProgram(buildDir() / "hot_key_probe.exe",
                 {std::to_string(virtualKey), std::to_string(modifiers)}, kReactionTimeout);
  if (!result) return std::nullopt;
  if (result->status == ExitStatus::exited(0)) return false;
  if (result->status == ExitStatus::exited(1)) return true;
  return std::nullopt;
}

FileHold::FileHold(const std::filesystem::path& file)
    : process_(startProgram(buildDir() / "file_holder.exe",
                            {windowsPath(file), windowsPath(scratch_.file("held")),
                             std::to_string(kLongestHold.count())},
                            scratch_.path())) {
  if (waitUntil([&] { return fileExists(scratch_.file("held")); }, kStartTimeout)) {
    held_ = ::testing::AssertionSuccess();
  } else if (const auto status = process_.ended()) {
    held_ = ::testing::AssertionFailure()
            << "the file holder ended with " << ::testing::PrintToString(*status);
  } else {
    held_ = ::testing::AssertionFailure() << "the file holder did not take " << file;
  }
}

::testing::AssertionResult FileHold::release() {
  std::filesystem::remove(scratch_.file("held"));
  const auto status = process_.waitExit(kReactionTimeout);
  if (status == ExitStatus::exited(0)) return ::testing::AssertionSuccess();
  if (!status) return ::testing::AssertionFailure() << "the file holder did not let go";
  return ::testing::AssertionFailure()
         << "the file holder ended with " << ::testing::PrintToString(*status);
}

}  // namespace e2e::wine
