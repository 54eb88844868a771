// The panel under Wine, with the stand-in WebView2 runtime beside the
// helper so that its page loads: where it opens, for a point of the test
// channel or at the pointer on the hot key, kept on the screen; the hot key
// only while the host application is in front; hidden when another
// application comes to the front; the foreground given back to the host on
// hiding. The suite's Xvfb is 1440 x 900 with no window manager, so the
// work area is the whole screen, and Wine's DPI is 96: a point is a pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/geometry.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/wine/support/stand_ins.h"
#include "tests/wine/support/wine.h"
#include "tests/wine/support/wine_desktop.h"
#include "tests/wine/support/wine_helper.h"

namespace e2e::wine {
namespace {

constexpr double kScreenHeight = 900;

// The pointer, in X11 space, and the frame the panel opens with there, in
// global space: (700, 600), 36 left of and 26 above which the corner goes.
constexpr int kPointerX = 700, kPointerY = 300;
constexpr Rect kFrameAtThePointer{664, 494, 460, 132};

::testing::AssertionResult awaitWindowAt(ChildProcess& helper, const Rect& rect) {
  std::vector<Rect> seen;
  if (waitUntil(
          [&] {
            seen = windowsOnScreen(helper.pid());
            return std::find(seen.begin(), seen.end(), rect) != seen.end();
          },
          kReactionTimeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "on screen: " << ::testing::PrintToString(seen);
}

::testing::AssertionResult awaitNoWindow(ChildProcess& helper) {
  std::vector<Rect> seen;
  if (waitUntil(
          [&] {
            seen = windowsOnScreen(helper.pid());
            return seen.empty();
          },
          kReactionTimeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "still on screen: " << ::testing::PrintToString(seen);
}

// Shown once the page has loaded: a "show" is carried out then.
bool awaitPageLoaded(WineHelper& helper) {
  return helper.channel.show(400, 600) &&
         awaitPanelState(
             helper.channel, [](const PanelState& s) { return s.visible; }, kStartTimeout) &&
         helper.channel.hide();
}

class Panel : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(desktop::movePointer(kPointerX, kPointerY));
  }
};

TEST_F(Panel, OpensWithItsCornerBesideThePointKeptOnTheScreen) {
  WineHelper helper({"--test"}, WebView2::standIn);
  ASSERT_TRUE(awaitPageLoaded(helper));
  const struct {
    double x, y;  // the point, in global space
    Rect frame;   // kept 8 from the edges and 420 above the bottom
  } cases[] = {
      {100, 500, {64, 394, 460, 132}},   {720, 450, {684, 344, 460, 132}},
      {1400, 880, {972, 760, 460, 132}},  // right and top edges
      {10, 50, {8, 288, 460, 132}},       // left edge, and the reserve at the bottom
      {-300, 2000, {8, 760, 460, 132}},   // on no screen: the main screen bounds it
  };
  for (const auto& show : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << show.x << ", " << show.y);
    const auto shown = helper.channel.show(show.x, show.y);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value("visible", false), true);
    const auto state = panelState(helper.channel);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->frame, show.frame);
    EXPECT_TRUE(awaitWindowAt(helper.process, flipped(show.frame, kScreenHeight)));
  }
  const auto hidden = helper.channel.hide();
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->value("visible", true), false);
  EXPECT_TRUE(awaitNoWindow(helper.process));
  EXPECT_TRUE(printedNothing(helper.process));
}

// Outside test mode, where the helper holds the key only while the host
// application or the helper itself is in front; seen on the X server.
TEST_F(Panel, TheHotKeyOpensItAtThePointerOnlyWhileTheHostIsInFront) {
  StandInApp host(kHostExecutable);
  StandInApp editor(kOtherExecutable);
  WineHelper helper({}, WebView2::standIn);
  ASSERT_TRUE(helper.awaitAnnouncement());

  ASSERT_TRUE(editor.bringToFront());
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_TRUE(windowsOnScreen(helper.process.pid()).empty()) << "another application in front";
  // The key reached the application in front, which opened its window menu.
  ASSERT_TRUE(desktop::pressKeys("Escape"));

  ASSERT_TRUE(host.bringToFront());
  // The page may still be loading: the panel then opens once it has.
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(awaitWindowAt(helper.process, flipped(kFrameAtThePointer, kScreenHeight)));

  // The panel in front is the helper in front: the key hides it again.
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(awaitNoWindow(helper.process));
  EXPECT_TRUE(waitUntil([&] { return host.isInFront(); }, kReactionTimeout))
      << "the host did not get the foreground back";
  EXPECT_TRUE(printedNothing(helper.process));
}

TEST_F(Panel, HidingGivesTheForegroundBackToTheHost) {
  StandInApp host(kHostExecutable);
  WineHelper helper({"--test"}, WebView2::standIn);
  ASSERT_TRUE(awaitPageLoaded(helper));
  ASSERT_TRUE(host.bringToFront());

  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  const auto shown = awaitPanelState(helper.channel, [](const PanelState& s) { return s.visible; });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->frame, kFrameAtThePointer);
  EXPECT_TRUE(shown->key) << "the panel did not take the keyboard";

  ASSERT_TRUE(helper.channel.hide());
  EXPECT_TRUE(waitUntil([&] { return host.isInFront(); }, kReactionTimeout))
      << "the host did not get the foreground back";
  EXPECT_TRUE(printedNothing(helper.process));
}

TEST_F(Panel, AnotherApplicationComingToTheFrontHidesIt) {
  StandInApp host(kHostExecutable);
  StandInApp editor(kOtherExecutable);
  WineHelper helper({"--test"}, WebView2::standIn);
  ASSERT_TRUE(awaitPageLoaded(helper));
  ASSERT_TRUE(host.bringToFront());
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  ASSERT_TRUE(awaitPanelState(helper.channel, [](const PanelState& s) { return s.visible; }));

  ASSERT_TRUE(editor.bringToFront());
  const auto state =
      awaitPanelState(helper.channel, [](const PanelState& s) { return !s.visible; });
  ASSERT_TRUE(state) << "still shown with another application in front";
  EXPECT_TRUE(state->hotkey) << "test mode keeps the hot key";
  EXPECT_TRUE(awaitNoWindow(helper.process));
  EXPECT_TRUE(printedNothing(helper.process));
}

}  // namespace
}  // namespace e2e::wine
