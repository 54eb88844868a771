// The shared mouse-monitor tests on the Windows back-end: the system's
// input queue receives a press and a release of the left button, and the
// monitors' timer sees them.

#include <windows.h>

#include "tests/shared/mouse_monitor_driver.h"
#include "windows_test_support.h"

namespace shared_tests {

namespace {

bool sendLeftButton(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  return SendInput(1, &input, sizeof input) == 1;
}

// The buttons may be swapped; the monitors report the logical left one.
DWORD logicalLeft(bool down) {
  bool swapped = GetSystemMetrics(SM_SWAPBUTTON);
  if (down) return swapped ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  return swapped ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
}

class WindowsMouseMonitorDriver : public MouseMonitorDriver {
 public:
  platform::Platform& platform() override { return windows_test::sharedPlatform(); }

  // The press is held for a few of the timer's looks, and the release is
  // given as long to be seen.
  ::testing::AssertionResult releaseLeftButton() override {
    if (!sendLeftButton(logicalLeft(true)))
      return ::testing::AssertionFailure() << "SendInput refused the press";
    windows_test::pumpFor(100);
    if (!sendLeftButton(logicalLeft(false)))
      return ::testing::AssertionFailure() << "SendInput refused the release";
    windows_test::pumpFor(100);
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

std::unique_ptr<MouseMonitorDriver> makeMouseMonitorDriver() {
  return std::make_unique<WindowsMouseMonitorDriver>();
}

}  // namespace shared_tests
