// The shared panel rules on the Windows back-end. The other application is
// a plain window of this process: what the panel answers is its loss of
// activation, whichever process takes it.

#include <windows.h>

#include "tests/shared/panel_driver.h"
#include "windows_test_support.h"

namespace shared_tests {

namespace {

HWND otherApplicationWindow() {
  static HWND window = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TalloTestOtherApplication";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"Other application", WS_OVERLAPPEDWINDOW,
                           700, 100, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
  }();
  return window;
}

class WindowsPanelDriver : public PanelDriver {
 public:
  platform::Platform& platform() override { return windows_test::sharedPlatform(); }
  bool settles(const std::function<bool()>& holds) override {
    return windows_test::pumpUntil(holds);
  }
  void letEventsArrive() override { windows_test::pumpFor(300); }
  void focusAnotherApplication() override {
    HWND other = otherApplicationWindow();
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
  }
};

}  // namespace

std::unique_ptr<PanelDriver> makePanelDriver() { return std::make_unique<WindowsPanelDriver>(); }

}  // namespace shared_tests
