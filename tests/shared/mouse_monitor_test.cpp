// Local mouse monitors as every back-end must run them, compiled into the
// unit suite (the fake) and into each real back-end's suite: a handler may
// remove monitors, its own or others, while an event is being handed out.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <optional>

#include "tests/shared/mouse_monitor_driver.h"

namespace {

using platform::MonitorId;
using platform::MouseEventType;
using shared_tests::MouseMonitorDriver;

class MouseMonitorTest : public testing::Test {
 protected:
  void SetUp() override { driver = shared_tests::makeMouseMonitorDriver(); }
  void TearDown() override {
    for (std::optional<MonitorId>& id : ids)
      if (id) driver->platform().removeMonitor(*id);
  }

  // A monitor of releases that counts its calls; `then` runs inside each.
  std::optional<MonitorId>& add(int& calls, std::function<void()> then = {}) {
    std::optional<MonitorId>& id = ids.emplace_back();
    id = driver->platform().addLocalMouseMonitor({MouseEventType::leftMouseUp},
                                                 [&calls, then](MouseEventType) {
                                                   ++calls;
                                                   if (then) then();
                                                 });
    EXPECT_TRUE(id);
    return id;
  }
  void remove(std::optional<MonitorId>& id) {
    if (!id) return;
    driver->platform().removeMonitor(*id);
    id.reset();
  }

  std::unique_ptr<MouseMonitorDriver> driver;
  std::list<std::optional<MonitorId>> ids;  // stable addresses for the handlers
};

// Whichever of the two the back-end calls first removes the other, which
// must then not see the event it was removed during.
TEST_F(MouseMonitorTest, AMonitorRemovedByAnotherDuringTheEventIsNotCalled) {
  int firstCalls = 0, secondCalls = 0;
  std::optional<MonitorId>* first = nullptr;
  std::optional<MonitorId>* second = nullptr;
  first = &add(firstCalls, [&] { remove(*second); });
  second = &add(secondCalls, [&] { remove(*first); });
  ASSERT_TRUE(driver->releaseLeftButton());
  EXPECT_EQ(firstCalls + secondCalls, 1);
}

TEST_F(MouseMonitorTest, AMonitorRemovingItselfSeesNoLaterEventWhileTheOthersDo) {
  int selfCalls = 0, otherCalls = 0;
  std::optional<MonitorId>* self = nullptr;
  self = &add(selfCalls, [&] { remove(*self); });
  add(otherCalls);
  ASSERT_TRUE(driver->releaseLeftButton());
  ASSERT_TRUE(driver->releaseLeftButton());
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(otherCalls, 2);
}

}  // namespace
