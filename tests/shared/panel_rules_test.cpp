// The rules of a panel that the controller relies on, as every back-end
// must keep them: compiled into the unit suite (the fake) and into each real
// back-end's suite.

#include <gtest/gtest.h>

#include <memory>

#include "tests/shared/panel_driver.h"

namespace {

using platform::Rect;

class PanelRulesTest : public testing::Test {
 protected:
  void SetUp() override {
    driver = shared_tests::makePanelDriver();
    platform::PanelEvents events;
    events.didResignKey = [this] { ++resignations; };
    panel = driver->platform().createPanel({460, 132}, events);
  }

  // As the controller presents it: in front, then with the keyboard.
  ::testing::AssertionResult presented() {
    panel->setFrame({{100, 568}, {460, 132}});
    panel->orderFrontRegardless();
    panel->makeKey();
    if (driver->settles([&] { return panel->isKey(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the presented panel never became key";
  }

  std::unique_ptr<shared_tests::PanelDriver> driver;
  std::unique_ptr<platform::Panel> panel;
  int resignations = 0;
};

TEST_F(PanelRulesTest, ANewPanelIsHiddenNotKeyAndHasItsContentSize) {
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->isKey());
  EXPECT_EQ(panel->frame().size, (platform::Size{460, 132}));
}

// The controller keeps no copy of the frame: it reads back what it set.
TEST_F(PanelRulesTest, AFrameSetIsTheFrameReadBackHiddenOrShown) {
  const Rect frames[] = {
      {{100, 568}, {460, 132}}, {{100, 400}, {460, 300}}, {{500, 100}, {460, 560}}};
  for (const Rect& frame : frames) {
    panel->setFrame(frame);
    EXPECT_EQ(panel->frame(), frame) << "hidden";
  }
  ASSERT_TRUE(presented());
  for (const Rect& frame : frames) {
    panel->setFrame(frame);
    EXPECT_EQ(panel->frame(), frame) << "shown";
  }
}

TEST_F(PanelRulesTest, MovingTheOriginKeepsTheSize) {
  panel->setFrame({{100, 400}, {460, 300}});
  panel->setFrameOrigin({320, 240});
  EXPECT_EQ(panel->frame(), (Rect{{320, 240}, {460, 300}}));
}

TEST_F(PanelRulesTest, APresentedPanelIsVisibleAndKeyWithoutResigning) {
  ASSERT_TRUE(presented());
  EXPECT_TRUE(panel->isVisible());
  driver->letEventsArrive();
  EXPECT_TRUE(panel->isKey());
  EXPECT_EQ(resignations, 0);
}

// The controller hides on a resignation; a second one would hide again.
TEST_F(PanelRulesTest, OrderingOutTheKeyPanelResignsKeyOnce) {
  ASSERT_TRUE(presented());
  panel->orderOut();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(driver->settles([&] { return resignations > 0; }));
  driver->letEventsArrive();
  EXPECT_EQ(resignations, 1);
}

TEST_F(PanelRulesTest, AHiddenPanelIsNotKey) {
  ASSERT_TRUE(presented());
  panel->orderOut();
  EXPECT_TRUE(driver->settles([&] { return !panel->isKey(); }));
  driver->letEventsArrive();
  EXPECT_FALSE(panel->isKey());
}

TEST_F(PanelRulesTest, AnotherApplicationTakingTheKeyboardResignsKeyOnceAndLeavesThePanelShown) {
  ASSERT_TRUE(presented());
  driver->focusAnotherApplication();
  EXPECT_TRUE(driver->settles([&] { return resignations > 0; }));
  driver->letEventsArrive();
  EXPECT_EQ(resignations, 1);
  EXPECT_FALSE(panel->isKey());
  EXPECT_TRUE(panel->isVisible());
}

TEST_F(PanelRulesTest, APanelNeverKeyDoesNotResignWhenOrderedOut) {
  driver->focusAnotherApplication();
  panel->orderFrontRegardless();
  driver->letEventsArrive();
  EXPECT_FALSE(panel->isKey()) << "ordered to the front, it took the keyboard by itself";
  panel->orderOut();
  driver->letEventsArrive();
  EXPECT_EQ(resignations, 0);
}

}  // namespace
