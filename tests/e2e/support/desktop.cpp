#include "tests/e2e/support/desktop.h"

#include <sstream>
#include <vector>

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/tool.h"

namespace e2e::desktop {
namespace {

::testing::AssertionResult run(const std::vector<std::string>& argv) {
  const auto result = runTool(argv, kReactionTimeout);
  std::ostringstream command;
  for (const auto& arg : argv) command << arg << ' ';
  if (!result) return ::testing::AssertionFailure() << command.str() << "did not finish";
  if (result->status != ExitStatus::exited(0)) {
    return ::testing::AssertionFailure()
           << command.str() << "ended with " << ::testing::PrintToString(result->status);
  }
  return ::testing::AssertionSuccess();
}

std::string hex(XWindow window) {
  std::ostringstream text;
  text << "0x" << std::hex << window;
  return text.str();
}

}  // namespace

// As xprop writes it, with type CARDINAL; window managers write WINDOW.
::testing::AssertionResult activate(XWindow window) {
  return run({"xprop", "-root", "-f", "_NET_ACTIVE_WINDOW", "32x", "-set", "_NET_ACTIVE_WINDOW",
              hex(window)});
}

::testing::AssertionResult forgetActiveWindow() {
  return run({"xprop", "-root", "-remove", "_NET_ACTIVE_WINDOW"});
}

::testing::AssertionResult focus(XWindow window) {
  return run({"xdotool", "windowfocus", hex(window)});
}

::testing::AssertionResult movePointer(int x, int y) {
  return run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
}

::testing::AssertionResult pressKeys(const std::string& combination) {
  return run({"xdotool", "key", combination});
}

::testing::AssertionResult typeText(const std::string& text) {
  return run({"xdotool", "type", text});
}

::testing::AssertionResult pressLeftButton() { return run({"xdotool", "mousedown", "1"}); }

::testing::AssertionResult releaseLeftButton() { return run({"xdotool", "mouseup", "1"}); }

}  // namespace e2e::desktop
