// The panel on the screen: where it opens for a point, that it takes the
// keyboard, that it goes away when it loses the keyboard or another
// application comes to the front, and a show asked for before the page has
// loaded. Positions are checked both in the "state" reply (global space)
// and on the X server (X11 space); the suite's Xvfb is 1440 x 900 with no
// window manager, so the whole screen is the visible frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/page.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/test_channel.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/e2e/support/x11_display.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kAfterEffects = "com.adobe.AfterEffects.application";

class Panel : public SharedHelperTest {
 protected:
  void SetUp() override {
    SharedHelperTest::SetUp();
    ASSERT_EQ(x11.screenWidth(), 1440) << "run under scripts/with-display.sh";
    ASSERT_EQ(x11.screenHeight(), 900) << "run under scripts/with-display.sh";
  }
  void TearDown() override {
    EXPECT_TRUE(desktop::forgetActiveWindow());
    SharedHelperTest::TearDown();
  }

  pid_t pid() { return driven().run.helper.pid(); }
  std::optional<PanelState> shownWithKeyboard(double x, double y) {
    if (!driven().channel.show(x, y)) return std::nullopt;
    return driven().awaitState([](const PanelState& s) { return s.visible && s.key; });
  }

  X11Display x11;
};

TEST_F(Panel, OpensWithItsCornerBesideThePointKeptOnTheScreen) {
  const struct {
    double x, y;  // the point, in global space
    Rect frame;   // 36 left of and 26 above it, kept 8 from the edges and 420 above the bottom
  } cases[] = {
      {100, 500, {64, 394, 460, 132}},   {720, 450, {684, 344, 460, 132}},
      {1400, 880, {972, 760, 460, 132}},  // right and top edges
      {10, 50, {8, 288, 460, 132}},       // left edge, and the reserve at the bottom
      {-300, 2000, {8, 760, 460, 132}},   // on no screen: the main screen bounds it
  };
  for (const auto& show : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << show.x << ", " << show.y);
    const auto state = shownWithKeyboard(show.x, show.y);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->frame, show.frame);
    EXPECT_TRUE(x11.awaitPanelAt(pid(), flipped(show.frame, x11.screenHeight())));
  }
}

TEST_F(Panel, TakesTheKeyboardForThePage) {
  ASSERT_TRUE(shownWithKeyboard(100, 500)) << "the panel did not become key";
  auto& page = driven().page;
  ASSERT_EQ(page.run("(q => { q.value = ''; q.focus(); return document.activeElement.id; })"
                     "(document.getElementById('query'))")
                .value_or("no answer"),
            "query");
  ASSERT_TRUE(desktop::typeText("rain"));
  EXPECT_TRUE(
      waitUntil([&] { return page.run("document.getElementById('query').value") == "rain"; },
                kReactionTimeout));
}

TEST_F(Panel, LosingTheKeyboardHidesIt) {
  ASSERT_TRUE(shownWithKeyboard(100, 500));
  ASSERT_TRUE(driven().page.forgetCalls());
  ASSERT_TRUE(desktop::focus(x11.createAppWindow("org.example.Editor", getpid())));
  EXPECT_TRUE(driven().awaitState([](const PanelState& s) { return !s.visible; }));
  EXPECT_TRUE(x11.awaitPanelHidden(pid()));
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_EQ(namesOf(driven().page.calls().value_or(json())), json({"closed"}));
}

TEST_F(Panel, AnotherApplicationInFrontHidesItWhileAfterEffectsAndItsOwnWindowDoNot) {
  ASSERT_TRUE(shownWithKeyboard(100, 500));
  ASSERT_TRUE(desktop::activate(x11.createAppWindow(kAfterEffects, getpid())));
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_TRUE(driven().state().value_or(PanelState{}).visible) << "After Effects in front";

  const auto panelWindow = x11.panelWindow(pid());
  ASSERT_TRUE(panelWindow);
  ASSERT_TRUE(desktop::activate(*panelWindow));
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_TRUE(driven().state().value_or(PanelState{}).visible) << "its own window in front";

  ASSERT_TRUE(desktop::activate(x11.createAppWindow("org.example.Editor", getpid())));
  const auto state = driven().awaitState([](const PanelState& s) { return !s.visible; });
  ASSERT_TRUE(state) << "another application in front";
  EXPECT_TRUE(state->hotkey) << "test mode keeps the hot key";
}

// A helper of its own, so that what GTK remembers of earlier moves is known:
// after awaitReady() it has mapped the panel once, at (364, 274). Every step
// is followed by a look at the X server, which must show the window where
// the frame says.
class PanelSequence : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driven.awaitReady()); }
  void TearDown() override { EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper)); }

  // The step's state, once the window stands where its frame says (or is
  // off screen, when hidden).
  ::testing::AssertionResult windowFollowsTheFrame() {
    const auto state = driven.state();
    if (!state) return ::testing::AssertionFailure() << "no state";
    const pid_t pid = driven.run.helper.pid();
    if (!state->visible) return x11.awaitPanelHidden(pid);
    // The X window stands on whole pixels.
    const Rect wanted = flipped(state->frame, x11.screenHeight());
    return x11.awaitPanelAt(pid, {std::round(wanted.x), std::round(wanted.y),
                                  std::round(wanted.width), std::round(wanted.height)});
  }
  // Posts the bodies, then a search that marks their end.
  ::testing::AssertionResult postAndSettle(const std::vector<json>& bodies) {
    const int rid = -(++markers);
    std::vector<json> all = bodies;
    all.push_back({{"type", "search"}, {"rid", rid}});
    if (auto posted = driven.page.postAll(all); !posted) return posted;
    if (driven.run.extension.awaitSearch([&](const json& s) { return s.value("rid", 0) == rid; },
                                         kReactionTimeout)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the marking search was not written";
  }
  // Grabs the panel 200 right of and 60 below its top-left corner and drops
  // it (dx, dy) further, in X11 space.
  ::testing::AssertionResult drag(int dx, int dy) {
    const auto shown = x11.shownPanel(driven.run.helper.pid());
    if (!shown) return ::testing::AssertionFailure() << "nothing to drag";
    const int grabX = int(shown->x) + 200, grabY = int(shown->y) + 60;
    if (auto r = desktop::movePointer(grabX, grabY); !r) return r;
    if (auto r = desktop::pressLeftButton(); !r) return r;
    if (auto r = postAndSettle({{{"type", "drag"}}}); !r) return r;
    if (auto r = desktop::movePointer(grabX + dx / 2, grabY + dy / 2); !r) return r;
    if (auto r = desktop::movePointer(grabX + dx, grabY + dy); !r) return r;
    if (auto r = desktop::releaseLeftButton(); !r) return r;
    return x11.awaitPanelAt(driven.run.helper.pid(),
                            {shown->x + dx, shown->y + dy, shown->width, shown->height});
  }

  DrivenHelper driven;
  X11Display x11;
  int markers = 0;
};

TEST_F(PanelSequence, TheWindowStandsWhereTheFrameSaysAfterShowsHidesHeightsAndDrags) {
  const auto show = [&](double x, double y) { return bool(driven.channel.show(x, y)); };
  const auto hide = [&] { return bool(driven.channel.hide()); };
  const auto height = [&](double h) {
    return bool(postAndSettle({{{"type", "height"}, {"h", h}}}));
  };
  const struct {
    const char* name;
    std::function<bool()> step;
  } steps[] = {
      {"show (100, 500)", [&] { return show(100, 500); }},
      {"show (1400, 880)", [&] { return show(1400, 880); }},
      {"show (10, 50)", [&] { return show(10, 50); }},
      {"show (0, 0)", [&] { return show(0, 0); }},
      {"show (1440, 900)", [&] { return show(1440, 900); }},
      {"show (720, 450)", [&] { return show(720, 450); }},
      {"show (100.5, 500.25)", [&] { return show(100.5, 500.25); }},
      {"show (700, -300)", [&] { return show(700, -300); }},
      {"hide", hide},
      {"show (100, 500) again", [&] { return show(100, 500); }},
      {"height 300", [&] { return height(300); }},
      {"drag", [&] { return bool(drag(150, 100)); }},
      {"hide after the drag", hide},
      {"show (400, 600), where it first stood", [&] { return show(400, 600); }},
      {"hide", hide},
      {"height 132 while hidden", [&] { return height(132); }},
      {"show (400, 600) again", [&] { return show(400, 600); }},
      {"drag back", [&] { return bool(drag(-150, -100)); }},
      {"height 560", [&] { return height(560); }},
      {"hide", hide},
      {"show (100, 500), at the height of 560", [&] { return show(100, 500); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(step.step());
    ASSERT_TRUE(windowFollowsTheFrame());
  }
}

// A page that takes a while to load: its script holds the page up for a
// second and a half after it has defined Tallo.
std::filesystem::path writeSlowPage(const std::filesystem::path& ext) {
  std::string page = readTextFile(fixtureDir() / "tallo.html");
  page.replace(page.find("</body>"), 0,
               "<script>const until = Date.now() + 1500; while (Date.now() < until) {}</script>\n");
  writeFileWhole(ext / "tallo.html", page);
  return ext;
}

TEST(PanelBeforeLoad, AShowAskedForBeforeThePageHasLoadedOpensItThereOnceLoaded) {
  const ScratchDir ext;
  const ScratchDir data;
  // Both there at start: the command is taken on the first tick, long before
  // the slow page has loaded.
  writeFileWhole(data.path() / "sounds.json", R"({"sounds": ["early"]})");
  writeFileWhole(data.path() / "test.json", R"({"id": "early", "do": "show", "x": 300, "y": 600})");
  auto helper = startHelper({"--ext", writeSlowPage(ext.path()), "--data", data.path(), "--test"},
                            data.path());
  TestChannel channel(data.path());
  Page page(channel);

  const auto early = channel.awaitReply("early");
  ASSERT_TRUE(early);
  EXPECT_EQ(early->value("visible", true), false);
  EXPECT_TRUE(waitUntil([&] { return channel.state().value_or(json()).value("visible", false); },
                        kStartTimeout));
  const auto state = channel.state();
  ASSERT_TRUE(state);
  EXPECT_EQ(parseFrame(state->value("frame", "")), (Rect{264, 494, 460, 132}));
  EXPECT_EQ(page.calls(), json::parse(R"([{"fn": "setData", "arg": {"sounds": ["early"]}},
                                           {"fn": "open", "arg": null}])"));
  EXPECT_TRUE(stopsCleanlyOnSigterm(helper));
  EXPECT_TRUE(printedNothing(helper));
}

}  // namespace
}  // namespace e2e
