#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using platform::MouseEventType;
using platform::Point;
using platform::fake::describe;

// The panel's frame at origin (300, 250), pointer at (500, 400), left
// button down.
class DragTest : public ControllerTest {
 protected:
  void SetUp() override {
    startLoaded();
    fake.panel().setFrame({{300, 250}, {460, 132}});
    fake.mouse = {500, 400};
    fake.buttons = 1;
    mark();
  }
};

TEST_F(DragTest, PanelFollowsThePointersTravel) {
  controller->startDrag();
  EXPECT_EQ(fake.monitorCount(), 1u);
  fake.mouse = {520, 390};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  EXPECT_EQ(describe(fake.panel().frame()), "320,240 460x132");
  EXPECT_EQ(state().topLeft, (Point{320, 372}));
  EXPECT_TRUE(state().dragging);
}

TEST_F(DragTest, UpEventMovesOneLastTimeThenEndsTheDrag) {
  controller->startDrag();
  fake.mouse = {600, 500};
  fake.sendMouseEvent(MouseEventType::leftMouseUp);
  EXPECT_EQ(describe(fake.panel().frame()), "400,350 460x132");
  EXPECT_EQ(state().topLeft, (Point{400, 482}));
  EXPECT_FALSE(state().dragging);
  EXPECT_EQ(fake.monitorCount(), 0u);
  fake.mouse = {900, 900};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  EXPECT_EQ(describe(fake.panel().frame()), "400,350 460x132");
}

TEST_F(DragTest, NoBoundsAreApplied) {
  controller->startDrag();
  fake.mouse = {-2000, 5000};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  EXPECT_EQ(describe(fake.panel().frame()), "-2200,4850 460x132");
}

TEST_F(DragTest, HeightIsReadOnEveryEvent) {
  controller->startDrag();
  fake.webView().postMessage(R"({"type":"height","h":300})");
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  EXPECT_EQ(state().topLeft, (Point{300, 550}));
}

TEST_F(DragTest, RestartRemovesTheOldMonitorFirst) {
  controller->startDrag();
  fake.mouse = {520, 390};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  controller->startDrag();
  EXPECT_EQ(fake.monitorCount(), 1u);
  fake.mouse = {530, 400};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  EXPECT_EQ(describe(fake.panel().frame()), "330,250 460x132");
}

TEST_F(DragTest, LeftButtonUpStartsNothingAndKeepsADragGoing) {
  fake.buttons = 2;  // only the right button
  controller->startDrag();
  EXPECT_EQ(fake.monitorCount(), 0u);
  EXPECT_FALSE(state().dragging);

  fake.buttons = 1;
  controller->startDrag();
  fake.buttons = 0;
  controller->startDrag();
  EXPECT_EQ(fake.monitorCount(), 1u);
  EXPECT_TRUE(state().dragging);
}

TEST_F(DragTest, HideEndsTheDragWhereTheLastEventLeftIt) {
  controller->startDrag();
  fake.mouse = {520, 390};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  controller->hide();
  EXPECT_FALSE(state().dragging);
  EXPECT_EQ(fake.monitorCount(), 0u);
  EXPECT_EQ(state().topLeft, (Point{320, 372}));
}

TEST_F(DragTest, RefusedMonitorLeavesTheDragIdle) {
  fake.refuseMonitors = true;
  controller->startDrag();
  EXPECT_FALSE(state().dragging);
  fake.mouse = {520, 390};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  EXPECT_EQ(describe(fake.panel().frame()), "300,250 460x132");
}

TEST_F(DragTest, DragMessageStartsADrag) {
  fake.webView().postMessage(R"({"type":"drag"})");
  EXPECT_TRUE(state().dragging);
}

TEST_F(DragTest, MonitorOutlivingTheControllerDoesNothing) {
  controller->startDrag();
  controller.reset();
  fake.mouse = {520, 390};
  fake.sendMouseEvent(MouseEventType::leftMouseDragged);
  // The panel went with the controller: nothing may have tried to move it.
  EXPECT_EQ(countStartingWith(logSinceMark(), "setFrameOrigin"), 0u);
}

}  // namespace
