// The page's process ends under the helper: the page is loaded again, gets
// the extension's data again, and whatever waited for it still happens.

#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using platform::Point;
using Log = std::vector<std::string>;

const std::string kPage = "loadFile /ext/tallo.html";
const std::string kSoundsPush = R"(Tallo.setData({"sounds":[]}))";
const std::string kOnlinePush = R"(Tallo.setOnline && Tallo.setOnline({"online":true}))";

// A loaded page that has been handed both data files.
class PageProcessTest : public ControllerTest {
 protected:
  void SetUp() override {
    writeFileWhole(dataFile("sounds.json"), R"({"sounds":[]})", 1'600'000'000.0);
    writeFileWhole(dataFile("online.json"), R"({"online":true})", 1'600'000'000.0);
    start();
    fake.webView().finishLoading();
    controller->tick();
    ASSERT_EQ(scriptsSinceMark(), (Log{kSoundsPush, kOnlinePush}));
    mark();
  }

  // The page comes back after its process ended at once.
  void reloadAndFinish() {
    fake.advance(0);
    ASSERT_EQ(countOf(logSinceMark(), kPage), 1u);
    fake.webView().finishLoading();
  }

  // The delays of the reloads asked for since the mark.
  std::vector<std::string> reloadDelays() const {
    std::vector<std::string> delays;
    for (const auto& entry : logSinceMark())
      if (entry.starts_with("runAfter ")) delays.push_back(entry.substr(9));
    return delays;
  }
};

TEST_F(PageProcessTest, EndForgetsThePageAndLoadsItAgainAtOnce) {
  fake.webView().endProcess();
  EXPECT_FALSE(state().pageReady);
  EXPECT_EQ(state().soundsStamp, std::nullopt);
  EXPECT_EQ(state().onlineStamp, std::nullopt);
  EXPECT_EQ(reloadDelays(), (Log{"0"}));
  EXPECT_EQ(countOf(logSinceMark(), kPage), 0u) << "loaded from inside the callback";
  fake.advance(0);
  EXPECT_EQ(countOf(logSinceMark(), kPage), 1u);
}

TEST_F(PageProcessTest, NothingReachesTheMissingPage) {
  fake.webView().endProcess();
  writeFileWhole(dataFile("online.json"), R"({"online":false})", 1'600'000'100.0);
  controller->tick();
  controller->show({100, 500}, std::nullopt);
  EXPECT_EQ(scriptsSinceMark(), Log{});
  EXPECT_FALSE(fake.panel().isVisible());
}

TEST_F(PageProcessTest, NewPageGetsBothFilesAgainBeforeItIsOpened) {
  fake.webView().endProcess();
  reloadAndFinish();
  controller->tick();
  controller->show({100, 500}, std::nullopt);
  EXPECT_EQ(scriptsSinceMark(), (Log{kSoundsPush, kOnlinePush, "Tallo.open(null)"}));
}

TEST_F(PageProcessTest, HiddenPanelStaysHidden) {
  fake.webView().endProcess();
  reloadAndFinish();
  EXPECT_TRUE(state().pageReady);
  EXPECT_EQ(countStartingWith(scriptsSinceMark(), "Tallo.open"), 0u);
  EXPECT_FALSE(fake.panel().isVisible());
}

TEST_F(PageProcessTest, VisiblePanelStaysAndIsPresentedAgainWhereItStood) {
  controller->show({100, 500}, std::nullopt);
  mark();
  fake.webView().endProcess();
  EXPECT_TRUE(fake.panel().isVisible());
  EXPECT_TRUE(state().pendingShow);
  reloadAndFinish();
  EXPECT_EQ(scriptsSinceMark(), (Log{kSoundsPush, "Tallo.open(null)"}));
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
  EXPECT_TRUE(fake.panel().isKey());
  EXPECT_FALSE(state().pendingShow);
}

TEST_F(PageProcessTest, PanelHiddenWhileThePageReloadsStaysHidden) {
  controller->show({100, 500}, std::nullopt);
  fake.webView().endProcess();
  mark();
  fake.panel().resignKey();
  EXPECT_FALSE(fake.panel().isVisible());
  EXPECT_TRUE(scriptsSinceMark().empty()) << "no page to tell";
  EXPECT_FALSE(state().pendingShow);
  reloadAndFinish();
  EXPECT_EQ(countStartingWith(scriptsSinceMark(), "Tallo.open"), 0u);
  EXPECT_FALSE(fake.panel().isVisible());
}

TEST_F(PageProcessTest, ShowDuringTheReloadWaitsForThePage) {
  fake.webView().endProcess();
  controller->show({100, 500}, std::nullopt);
  EXPECT_FALSE(fake.panel().isVisible());
  reloadAndFinish();
  EXPECT_EQ(scriptsSinceMark(), (Log{kSoundsPush, "Tallo.open(null)"}));
  EXPECT_TRUE(fake.panel().isVisible());
}

// An "add" hid the panel and awaits its answer; the answer, a failure,
// arrives while the new page loads.
TEST_F(PageProcessTest, FailureArrivingDuringTheReloadOpensTheNewPageWithItsText) {
  controller->show({100, 500}, std::nullopt);
  fake.webView().postMessage(R"({"type":"add","id":"s1"})");
  auto seq = awaitedSeq();
  ASSERT_TRUE(seq);
  mark();
  fake.webView().endProcess();
  fake.advance(0);
  nlohmann::json failure{{"seq", *seq}, {"ok", false}, {"msg", "Disk full"}};
  writeFileWhole(dataFile("status.json"), failure.dump());
  controller->tick();
  EXPECT_EQ(awaitedSeq(), std::nullopt);
  EXPECT_FALSE(fake.panel().isVisible());
  fake.webView().finishLoading();
  EXPECT_EQ(scriptsSinceMark(), (Log{kSoundsPush, R"(Tallo.open("Disk full"))"}));
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
  EXPECT_TRUE(fake.panel().isVisible());
}

// The answer is read, and its text handed to the page, before the web view
// reports that the page's process had already ended.
TEST_F(PageProcessTest, FailureShownJustBeforeTheEndIsReportedOpensTheNewPageWithItsText) {
  controller->show({100, 500}, std::nullopt);
  fake.webView().postMessage(R"({"type":"add","id":"s1"})");
  auto seq = awaitedSeq();
  ASSERT_TRUE(seq);
  nlohmann::json failure{{"seq", *seq}, {"ok", false}, {"msg", "Disk full"}};
  writeFileWhole(dataFile("status.json"), failure.dump());
  controller->tick();
  ASSERT_TRUE(fake.panel().isVisible());
  mark();
  fake.webView().endProcess();
  reloadAndFinish();
  EXPECT_EQ(scriptsSinceMark(), (Log{kSoundsPush, R"(Tallo.open("Disk full"))"}));
}

TEST_F(PageProcessTest, EndingsInARowWaitLongerEachTimeUpToHalfAMinute) {
  for (int ending = 0; ending < 9; ++ending) {
    fake.webView().endProcess();
    fake.advance(30);
  }
  EXPECT_EQ(reloadDelays(), (Log{"0", "1", "2", "4", "8", "16", "30", "30", "30"}));
  EXPECT_EQ(countOf(logSinceMark(), kPage), 9u);
}

TEST_F(PageProcessTest, NoReloadBeforeItsDelay) {
  for (double delay : {0.0, 1.0, 2.0}) {
    fake.webView().endProcess();
    fake.advance(delay);
  }
  fake.webView().endProcess();  // waits 4 s
  mark();
  fake.advance(3.9);
  EXPECT_EQ(countOf(logSinceMark(), kPage), 0u);
  fake.advance(0.1);
  EXPECT_EQ(countOf(logSinceMark(), kPage), 1u);
}

TEST_F(PageProcessTest, SecondEndingBeforeTheReloadAsksForNoOtherReload) {
  fake.webView().endProcess();
  fake.webView().endProcess();
  fake.advance(60);
  EXPECT_EQ(reloadDelays(), (Log{"0"}));
  EXPECT_EQ(countOf(logSinceMark(), kPage), 1u);
}

struct SettlingCase {
  const char* name;
  double loadedFor;   // seconds the page stayed loaded before it ended again
  std::string delay;  // of the reload after that ending
};

void PrintTo(const SettlingCase& c, std::ostream* os) { *os << c.name; }

class SettlingTest : public PageProcessTest, public testing::WithParamInterface<SettlingCase> {};

// Three quick endings have grown the delay to 4 s; then the page loads and
// lives for a while before it ends again.
TEST_P(SettlingTest, PageThatStayedLoadedAMinuteComesBackAtOnce) {
  for (double delay : {0.0, 1.0, 2.0}) {
    fake.webView().endProcess();
    fake.advance(delay);
  }
  fake.webView().finishLoading();
  fake.advance(GetParam().loadedFor);
  mark();
  fake.webView().endProcess();
  EXPECT_EQ(reloadDelays(), (Log{GetParam().delay}));
}

INSTANTIATE_TEST_SUITE_P(Lives, SettlingTest,
                         testing::Values(SettlingCase{"ShortLife", 59.9, "4"},
                                         SettlingCase{"OverAMinute", 60.5, "0"},
                                         SettlingCase{"TenMinutes", 600, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageProcessTest, EndingWhileLoadingKeepsGrowingTheDelay) {
  fake.webView().endProcess();
  fake.advance(600);  // reloaded at once, but the new page never finished
  fake.webView().endProcess();
  EXPECT_EQ(reloadDelays(), (Log{"0", "1"}));
}

}  // namespace
