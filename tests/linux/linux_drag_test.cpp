#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "linux_test_support.h"

namespace {

using linux_test::pumpFor;
using linux_test::pumpUntil;
using linux_test::run;
using linux_test::sharedPlatform;
using linux_test::sharedWebPanel;
using platform::MouseEventType;

// The shared web panel sits at X11 (100, 200), 460×132; the page reports
// its own mousedown, mousemove and mouseup events.
class LinuxDragTest : public testing::Test {
 protected:
  void SetUp() override {
    sharedWebPanel().panel->setFrame({{100, 568}, {460, 132}});
    sharedWebPanel().panel->orderFrontRegardless();
    ASSERT_TRUE(pumpUntil([] {
      auto geometry = linux_test::panelGeometry(*sharedWebPanel().panel);
      return geometry && geometry->viewable;
    }));
    ASSERT_TRUE(run("xdotool mousemove 200 250"));
    pumpFor(0.1);
    sharedWebPanel().messages.clear();
  }
  void TearDown() override {
    for (platform::MonitorId id : monitors) sharedPlatform().removeMonitor(id);
    run("xdotool mouseup 1");
    sharedWebPanel().panel->orderOut();
  }

  std::vector<MouseEventType>& monitor(std::vector<MouseEventType> types) {
    auto& seen = seenByMonitor.emplace_back();
    auto id = sharedPlatform().addLocalMouseMonitor(
        std::move(types), [&seen](MouseEventType type) { seen.push_back(type); });
    EXPECT_TRUE(id);
    if (id) monitors.push_back(*id);
    return seen;
  }

  // Presses the left button over the page, moves it in steps and lets go.
  void drag() {
    ASSERT_TRUE(run("xdotool mousedown 1"));
    for (int step = 1; step <= 5; ++step) {
      ASSERT_TRUE(run("xdotool mousemove " + std::to_string(200 + 10 * step) + " " +
                      std::to_string(250 + 4 * step)));
      pumpFor(0.02);
    }
    ASSERT_TRUE(run("xdotool mouseup 1"));
  }

  static int count(const std::vector<MouseEventType>& seen, MouseEventType type) {
    return int(std::count(seen.begin(), seen.end(), type));
  }
  static bool pageSaw(const char* type) {
    auto& messages = sharedWebPanel().messages;
    return std::find(messages.begin(), messages.end(), std::string("\"") + type + "\"") !=
           messages.end();
  }

  std::list<std::vector<MouseEventType>> seenByMonitor;
  std::vector<platform::MonitorId> monitors;
};

TEST_F(LinuxDragTest, MonitorSeesTheDragAndThePageStillGetsItsEvents) {
  auto& seen = monitor({MouseEventType::leftMouseUp, MouseEventType::leftMouseDragged});
  drag();
  ASSERT_TRUE(pumpUntil([&] { return count(seen, MouseEventType::leftMouseUp) > 0; }));
  EXPECT_GE(count(seen, MouseEventType::leftMouseDragged), 1);
  EXPECT_EQ(count(seen, MouseEventType::leftMouseUp), 1);
  EXPECT_EQ(seen.back(), MouseEventType::leftMouseUp);
  EXPECT_TRUE(pumpUntil([] { return pageSaw("mouseup"); }));
  EXPECT_TRUE(pageSaw("mousedown"));
  EXPECT_TRUE(pageSaw("mousemove"));
}

TEST_F(LinuxDragTest, EachMonitorSeesOnlyTheTypesItAskedFor) {
  auto& upsOnly = monitor({MouseEventType::leftMouseUp});
  auto& dragsOnly = monitor({MouseEventType::leftMouseDragged});
  drag();
  ASSERT_TRUE(pumpUntil([&] { return !upsOnly.empty(); }));
  EXPECT_EQ(upsOnly, std::vector<MouseEventType>{MouseEventType::leftMouseUp});
  EXPECT_GE(count(dragsOnly, MouseEventType::leftMouseDragged), 1);
  EXPECT_EQ(count(dragsOnly, MouseEventType::leftMouseUp), 0);
}

TEST_F(LinuxDragTest, AMonitorRemovedInItsOwnHandlerIsNotCalledAgain) {
  int calls = 0;
  platform::MonitorId self = 0;
  self = *sharedPlatform().addLocalMouseMonitor({MouseEventType::leftMouseDragged},
                                                [&](MouseEventType) {
                                                  ++calls;
                                                  sharedPlatform().removeMonitor(self);
                                                });
  auto& other = monitor({MouseEventType::leftMouseDragged});
  drag();
  ASSERT_TRUE(pumpUntil([] { return pageSaw("mouseup"); }));
  EXPECT_EQ(calls, 1);
  EXPECT_GE(other.size(), 1u);  // the others still run, the same event included
}

TEST_F(LinuxDragTest, MovingWithoutTheButtonIsNoDrag) {
  auto& seen = monitor({MouseEventType::leftMouseUp, MouseEventType::leftMouseDragged});
  ASSERT_TRUE(run("xdotool mousemove 300 260 mousemove 320 270"));
  ASSERT_TRUE(pumpUntil([] { return pageSaw("mousemove"); }));
  EXPECT_TRUE(seen.empty());
}

TEST_F(LinuxDragTest, TheMonitorCanMoveThePanelAlongWithThePointer) {
  platform::Panel& panel = *sharedWebPanel().panel;
  platform::Point startMouse = sharedPlatform().mouseLocation();
  platform::Point startOrigin = panel.frame().origin;
  auto follow = [&](MouseEventType) {
    platform::Point mouse = sharedPlatform().mouseLocation();
    panel.setFrameOrigin(
        {startOrigin.x + mouse.x - startMouse.x, startOrigin.y + mouse.y - startMouse.y});
  };
  monitors.push_back(*sharedPlatform().addLocalMouseMonitor(
      {MouseEventType::leftMouseUp, MouseEventType::leftMouseDragged}, follow));
  drag();
  ASSERT_TRUE(pumpUntil([] { return pageSaw("mouseup"); }));
  EXPECT_EQ(panel.frame().origin, (platform::Point{150, 548}));  // moved by (+50, -20)
  EXPECT_TRUE(pumpUntil([&] {
    auto geometry = linux_test::panelGeometry(panel);
    return geometry && geometry->x == 150 && geometry->y == 220;
  }));
}

}  // namespace
