// The shared mouse-monitor tests on the Linux back-end: the X server
// delivers a click on the shared web panel, and the page's report of the
// release tells that GTK has dispatched it, after the monitors saw it.

#include <algorithm>

#include "tests/shared/mouse_monitor_driver.h"

// After GoogleTest: X.h defines macros (None, Bool) that clash with its names.
#include "linux_test_support.h"

namespace shared_tests {

namespace {

using linux_test::pumpUntil;
using linux_test::run;
using linux_test::sharedWebPanel;

class LinuxMouseMonitorDriver : public MouseMonitorDriver {
 public:
  LinuxMouseMonitorDriver() {
    sharedWebPanel().panel->setFrame({{100, 568}, {460, 132}});  // X11 (100, 200)
    sharedWebPanel().panel->orderFrontRegardless();
    pumpUntil([] {
      auto geometry = linux_test::panelGeometry(*sharedWebPanel().panel);
      return geometry && geometry->viewable;
    });
  }
  ~LinuxMouseMonitorDriver() override { sharedWebPanel().panel->orderOut(); }

  platform::Platform& platform() override { return linux_test::sharedPlatform(); }

  ::testing::AssertionResult releaseLeftButton() override {
    auto& messages = sharedWebPanel().messages;
    messages.clear();
    if (!run("xdotool mousemove 200 250 mousedown 1 mouseup 1"))
      return ::testing::AssertionFailure() << "xdotool failed";
    if (!pumpUntil([&] {
          return std::find(messages.begin(), messages.end(), "\"mouseup\"") != messages.end();
        }))
      return ::testing::AssertionFailure() << "the page saw no release";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

std::unique_ptr<MouseMonitorDriver> makeMouseMonitorDriver() {
  return std::make_unique<LinuxMouseMonitorDriver>();
}

}  // namespace shared_tests
