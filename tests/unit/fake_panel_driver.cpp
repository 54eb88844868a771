// The shared panel rules on the fake: everything happens at once.

#include "platform/fake/fake_platform.h"
#include "tests/shared/panel_driver.h"

namespace shared_tests {

namespace {

class FakePanelDriver : public PanelDriver {
 public:
  platform::Platform& platform() override { return fake_; }
  bool settles(const std::function<bool()>& holds) override { return holds(); }
  void letEventsArrive() override {}
  void focusAnotherApplication() override {
    if (fake_.panel().isKey()) fake_.panel().resignKey();
  }

 private:
  platform::fake::FakePlatform fake_;
};

}  // namespace

std::unique_ptr<PanelDriver> makePanelDriver() { return std::make_unique<FakePanelDriver>(); }

}  // namespace shared_tests
