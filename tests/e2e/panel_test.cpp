// The panel on the screen: where it opens for a point, that it takes the
// keyboard, that it goes away when it loses the keyboard or another
// application comes to the front, and a show asked for before the page has
// loaded. Positions are checked both in the "state" reply (global space)
// and on the X server (X11 space); the suite's Xvfb is 1440 x 900 with no
// window manager, so the whole screen is the visible frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/desktop.h"
#include "support/files.h"
#include "support/helper_process.h"
#include "support/page.h"
#include "support/process_checks.h"
#include "support/shared_helper.h"
#include "support/test_channel.h"
#include "support/timeouts.h"
#include "support/wait.h"
#include "support/x11_display.h"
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
  void TearDown() override { EXPECT_TRUE(desktop::forgetActiveWindow()); }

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
