// The shared panel rules on the Linux back-end, under Xvfb without a window
// manager: the X server's focus events arrive through the GTK main loop, and
// another X client plays the other application.

#include <optional>

#include "tests/shared/panel_driver.h"

// After GoogleTest: X.h defines macros (None, Bool) that clash with its names.
#include "linux_test_support.h"
#include "tests/support/x11_test_window.h"

namespace shared_tests {

namespace {

class LinuxPanelDriver : public PanelDriver {
 public:
  platform::Platform& platform() override { return linux_test::sharedPlatform(); }
  bool settles(const std::function<bool()>& holds) override { return linux_test::pumpUntil(holds); }
  void letEventsArrive() override { linux_test::pumpFor(0.2); }
  void focusAnotherApplication() override {
    other_.focus(createTestWindow(other_.display(), {}, {}));
  }

 private:
  linux_test::OtherClient other_;
};

}  // namespace

std::unique_ptr<PanelDriver> makePanelDriver() { return std::make_unique<LinuxPanelDriver>(); }

}  // namespace shared_tests
