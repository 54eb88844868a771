#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/x11_display.h"
#include "tests/support/scratch_dir.h"

// The cross-built stand-ins of tests/windows/stand_ins, run under Wine.
namespace e2e::wine {

// The host application's executable, and any other application's.
inline constexpr const char* kHostExecutable = "AfterFX.exe";
inline constexpr const char* kOtherExecutable = "Editor.exe";

// An application's main window, titled on the desktop: the host or another
// application, by its executable. Up once constructed (it throws otherwise);
// ended with the object.
class StandInApp {
 public:
  explicit StandInApp(const std::string& executable);

  // Its Windows process id, the helper's --parent.
  std::uint32_t windowsPid() const { return windowsPid_; }
  XWindow window() const { return window_; }
  ChildProcess& process() { return process_; }

  // Gives its window the keyboard focus and so makes it the foreground
  // window, and leaves the helper time to see that (it looks at every tick).
  ::testing::AssertionResult bringToFront() const;
  // Whether its window is Windows' foreground window, as Windows programs
  // see it; Wine may meanwhile park the X focus elsewhere.
  bool isInFront() const;

 private:
  ScratchDir scratch_;
  std::string title_;
  ChildProcess process_;
  std::uint32_t windowsPid_ = 0;
  XWindow window_ = 0;
};

// Whether some program holds the hot key of this Windows virtual-key code
// and MOD_ flags; nothing when the probe could not tell.
std::optional<bool> hotKeyHeld(unsigned virtualKey, unsigned modifiers);

// The helper's default hot key, Alt+Space, in Windows' terms.
inline constexpr unsigned kVirtualKeySpace = 0x20;
inline constexpr unsigned kModAlt = 0x1;

// A reader holding a file without sharing its deletion, until released.
class FileHold {
 public:
  // Success once the file is held.
  explicit FileHold(const std::filesystem::path& file);

  ::testing::AssertionResult held() const { return held_; }
  // Success once the reader has let go of the file and ended well.
  ::testing::AssertionResult release();

 private:
  ScratchDir scratch_;
  ChildProcess process_;
  ::testing::AssertionResult held_ = ::testing::AssertionFailure();
};

}  // namespace e2e::wine
