// The shared mouse-monitor tests on the fake: the release goes straight to
// the monitors.

#include "platform/fake/fake_platform.h"
#include "tests/shared/mouse_monitor_driver.h"

namespace shared_tests {

namespace {

class FakeMouseMonitorDriver : public MouseMonitorDriver {
 public:
  platform::Platform& platform() override { return fake_; }
  ::testing::AssertionResult releaseLeftButton() override {
    fake_.sendMouseEvent(platform::MouseEventType::leftMouseUp);
    return ::testing::AssertionSuccess();
  }

 private:
  platform::fake::FakePlatform fake_;
};

}  // namespace

std::unique_ptr<MouseMonitorDriver> makeMouseMonitorDriver() {
  return std::make_unique<FakeMouseMonitorDriver>();
}

}  // namespace shared_tests
