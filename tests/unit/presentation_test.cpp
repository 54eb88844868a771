#include <gtest/gtest.h>

#include <algorithm>

#include "controller_fixture.h"

namespace {

using platform::Point;

using Log = std::vector<std::string>;

// Where `entry` first stands in `log`; log.size() when it is not there.
std::size_t positionOf(const Log& log, const std::string& entry) {
  return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

class PresentationTest : public ControllerTest {
 protected:
  // What a presentation must achieve, judged from the log since the mark: the
  // panel at `frame` and the page opened with `open` before the panel comes to
  // the front, once, then the keyboard in the panel and in its page.
  void expectPresented(const std::string& frame = "64,394 460x132",
                       const std::string& open = "Tallo.open(null)") {
    Log log = logSinceMark();
    EXPECT_EQ(platform::fake::describe(fake.panel().frame()), frame);
    EXPECT_EQ(countOf(scriptsSinceMark(), open), 1u);
    EXPECT_EQ(countStartingWith(scriptsSinceMark(), "Tallo.open"), 1u);
    EXPECT_EQ(countOf(log, "orderFrontRegardless"), 1u);
    EXPECT_LT(positionOf(log, "setFrame " + frame), positionOf(log, "orderFrontRegardless"));
    EXPECT_LT(positionOf(log, "evaluate " + open), positionOf(log, "orderFrontRegardless"));
    EXPECT_LT(positionOf(log, "orderFrontRegardless"), positionOf(log, "makeKey"));
    EXPECT_EQ(countOf(log, "makeWebViewFirstResponder"), 1u);
    EXPECT_TRUE(fake.panel().isVisible());
    EXPECT_TRUE(fake.panel().isKey());
  }

  // Drags the panel by its top-left corner to `topLeft`, as the page's
  // "drag" message and the pointer do.
  void dragCornerTo(Point topLeft) {
    fake.buttons = 1;
    fake.mouse = state().topLeft;
    fake.webView().postMessage(R"({"type":"drag"})");
    fake.mouse = topLeft;
    fake.sendMouseEvent(platform::MouseEventType::leftMouseUp);
    fake.buttons = 0;
  }
};

TEST_F(PresentationTest, ShowPlacesOpensAndPresentsInOrder) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  expectPresented();
  EXPECT_EQ(countStartingWith(logSinceMark(), "setFrame"), 1u);
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
  EXPECT_FALSE(state().pendingShow);
}

TEST_F(PresentationTest, ShowOnAVisiblePanelOpensItAgain) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  mark();
  controller->show({100, 500}, std::nullopt);
  expectPresented();
}

TEST_F(PresentationTest, HideClosesTheVisiblePanel) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  mark();
  controller->hide();
  Log log = logSinceMark();
  EXPECT_EQ(scriptsSinceMark(), (Log{"Tallo.closed()"}));
  EXPECT_EQ(countOf(log, "orderOut"), 1u);
  // The page hears of it while it is still on screen.
  EXPECT_LT(positionOf(log, "evaluate Tallo.closed()"), positionOf(log, "orderOut"));
  EXPECT_FALSE(fake.panel().isVisible());
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
}

// The fake resigns key status from inside orderOut, as AppKit does, which
// calls hide() again before the panel has gone.
TEST_F(PresentationTest, HidingTheKeyPanelTellsThePageOnce) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  ASSERT_TRUE(fake.panel().isKey());
  mark();
  controller->hide();
  EXPECT_EQ(scriptsSinceMark(), (Log{"Tallo.closed()"}));
  EXPECT_FALSE(fake.panel().isKey());
  EXPECT_FALSE(fake.panel().isVisible());
  controller->show({100, 500}, std::nullopt);
  mark();
  controller->hide();
  EXPECT_EQ(scriptsSinceMark(), (Log{"Tallo.closed()"}));
}

TEST_F(PresentationTest, HideOfAHiddenPanelDoesNothing) {
  startLoaded();
  controller->hide();
  controller->show({100, 500}, std::nullopt);
  controller->hide();
  mark();
  controller->hide();
  EXPECT_FALSE(fake.panel().isVisible());
  EXPECT_TRUE(scriptsSinceMark().empty()) << "the page was told of a second hide";
}

TEST_F(PresentationTest, LosingKeyStatusHidesOnce) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  mark();
  fake.panel().resignKey();
  EXPECT_EQ(scriptsSinceMark(), (Log{"Tallo.closed()"}));
  EXPECT_FALSE(fake.panel().isVisible());
  fake.panel().resignKey();
  EXPECT_EQ(scriptsSinceMark(), (Log{"Tallo.closed()"}));
}

TEST_F(PresentationTest, ShadowIsRefreshedOnceAfterTheDelayEvenWhenHiddenMeanwhile) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  fake.advance(0.04);
  EXPECT_EQ(countOf(fake.log, "invalidateShadow"), 0u);
  controller->hide();
  fake.advance(0.02);
  EXPECT_EQ(countOf(fake.log, "invalidateShadow"), 1u);
  fake.advance(1);
  EXPECT_EQ(countOf(fake.log, "invalidateShadow"), 1u);
}

TEST_F(PresentationTest, ErrorTextReachesThePageAsAStringLiteral) {
  startLoaded();
  controller->show({100, 500}, "Couldn't add the sound");
  EXPECT_EQ(scriptsSinceMark(), (Log{R"(Tallo.open("Couldn't add the sound"))"}));
}

class ErrorTextTest : public ControllerTest, public testing::WithParamInterface<std::string> {};

TEST_P(ErrorTextTest, ReachesThePageUnchanged) {
  startLoaded();
  controller->show({100, 500}, GetParam());
  auto scripts = scriptsSinceMark();
  ASSERT_EQ(scripts.size(), 1u);
  const std::string prefix = "Tallo.open(";
  ASSERT_TRUE(scripts[0].starts_with(prefix) && scripts[0].ends_with(")")) << scripts[0];
  std::string literal = scripts[0].substr(prefix.size(), scripts[0].size() - prefix.size() - 1);
  EXPECT_EQ(nlohmann::json::parse(literal), GetParam());
  EXPECT_EQ(literal.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, ErrorTextTest,
                         testing::Values("", "say \"no\"", R"(C:\sounds\a.wav)", "two\nlines",
                                         "tab\there", std::string("nul\0inside", 10), "\x01\x1f",
                                         "</script><script>alert(1)</script>", "'); alert(1); ('",
                                         "Fehler: Datei nicht gefunden – ÄÖÜ 😀",
                                         "line\u2028separator\u2029paragraph"));

TEST_F(PresentationTest, ShowBeforeTheLoadOnlyPlacesThePanel) {
  start();
  controller->show({100, 500}, "kept");
  EXPECT_EQ(platform::fake::describe(fake.panel().frame()), "64,394 460x132");
  EXPECT_TRUE(scriptsSinceMark().empty());
  EXPECT_FALSE(fake.panel().isKey());
  EXPECT_TRUE(state().pendingShow);
  EXPECT_EQ(state().pendingError, "kept");
  EXPECT_FALSE(fake.panel().isVisible());
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
}

TEST_F(PresentationTest, LoadCarriesOutTheDeferredShowAfterPushingTheData) {
  writeFileWhole(dataFile("sounds.json"), R"({"sounds":[]})", 1'600'000'000.0);
  start();
  controller->show({100, 500}, std::nullopt);
  controller->hide();  // a deferred panel is not visible: nothing to hide
  mark();
  fake.webView().finishLoading();
  expectPresented();
  // The page has its data before it opens, and gets it once.
  const std::string setData = R"(Tallo.setData({"sounds":[]}))";
  EXPECT_EQ(countOf(scriptsSinceMark(), setData), 1u);
  EXPECT_LT(positionOf(scriptsSinceMark(), setData),
            positionOf(scriptsSinceMark(), "Tallo.open(null)"));
  EXPECT_FALSE(state().pendingShow);
}

TEST_F(PresentationTest, LatestDeferredPlacementIsTheOneOpened) {
  start();
  controller->show({1400, 880}, std::nullopt);
  controller->show({100, 500}, std::nullopt);
  fake.webView().finishLoading();
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
  EXPECT_EQ(countOf(scriptsSinceMark(), "Tallo.open(null)"), 1u);
}

struct DeferredErrorCase {
  const char* name;
  std::optional<std::string> first;
  std::optional<std::string> second;
  std::string opened;
};

void PrintTo(const DeferredErrorCase& c, std::ostream* os) { *os << c.name; }

class DeferredErrorTest : public PresentationTest,
                          public testing::WithParamInterface<DeferredErrorCase> {};

TEST_P(DeferredErrorTest, ReachesThePageWhenItHasLoaded) {
  start();
  controller->show({1400, 880}, GetParam().first);
  controller->show({100, 500}, GetParam().second);
  fake.webView().finishLoading();
  EXPECT_EQ(scriptsSinceMark(), (Log{GetParam().opened}));
  EXPECT_EQ(state().pendingError, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Shows, DeferredErrorTest,
    testing::Values(DeferredErrorCase{"None", std::nullopt, std::nullopt, "Tallo.open(null)"},
                    DeferredErrorCase{"Latest", std::nullopt, "Disk full",
                                      R"(Tallo.open("Disk full"))"},
                    DeferredErrorCase{"KeptThroughAShowWithoutOne", "Disk full", std::nullopt,
                                      R"(Tallo.open("Disk full"))"},
                    DeferredErrorCase{"NewerReplacesOlder", "Disk full", "Offline",
                                      R"(Tallo.open("Offline"))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentationTest, LoadWithoutADeferredShowOpensNothing) {
  start();
  fake.webView().finishLoading();
  EXPECT_EQ(countStartingWith(logSinceMark(), "evaluate Tallo.open"), 0u);
  EXPECT_FALSE(fake.panel().isVisible());
}

// A panel dragged off every screen stays there while the page resizes it.
TEST_F(PresentationTest, ResizingKeepsTheTopEdgeEvenOffScreen) {
  startLoaded();
  fake.webView().postMessage(R"({"type":"height","h":300})");
  dragCornerTo({-300, 2000});
  ASSERT_EQ(state().topLeft, (Point{-300, 2000}));
  mark();
  fake.webView().postMessage(R"({"type":"height","h":250})");
  EXPECT_EQ(countOf(logSinceMark(), "setFrame -300,1750 460x250"), 1u);
  EXPECT_EQ(countStartingWith(logSinceMark(), "setFrame"), 1u);
}

TEST_F(PresentationTest, AFailedAddReopensADraggedPanelBackOnItsScreen) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  dragCornerTo({-300, 2000});
  fake.webView().postMessage(R"({"type":"add","id":"s1"})");
  ASSERT_TRUE(awaitedSeq());
  writeFileWhole(dataFile("status.json"),
                 nlohmann::json{{"seq", *awaitedSeq()}, {"ok", false}}.dump());
  controller->tick();
  EXPECT_TRUE(fake.panel().isVisible());
  EXPECT_EQ(state().topLeft, (Point{8, 867}));
}

}  // namespace
