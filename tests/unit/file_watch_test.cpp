#include <gtest/gtest.h>

#include <cmath>

#include "controller_fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr double kFirstTime = 1'600'000'000.5;
constexpr double kSecondTime = 1'600'000'100.25;
constexpr double kTick = 0.15;

// The helper as it runs all day: page loaded, panel hidden, its heartbeat
// driven by the watcher's checks off the main loop (the fake's clock).
class FileWatchTest : public ControllerTest {
 protected:
  void SetUp() override { writeFileWhole(dataFile("online.json"), "true", kFirstTime); }
  // Loaded, and the first tick after the load has handed over "online.json".
  void startIdle() {
    startLoaded();
    fake.advance(1);
  }
  // The main loop's wake-ups over some seconds of the clock.
  std::size_t wakesOver(double seconds) {
    std::size_t before = fake.postsToMain;
    fake.advance(seconds);
    return fake.postsToMain - before;
  }
  // An "add" from the panel; its number is `seq`.
  void awaitAnswer() {
    controller->show({100, 500}, std::nullopt);
    fake.webView().postMessage(R"({"type":"add","id":"s1"})");
    ASSERT_TRUE(awaitedSeq());
    seq = std::to_string(*awaitedSeq());
    mark();
  }
  std::string answer(std::string_view rest) const {
    return R"({"seq":)" + seq + "," + std::string(rest);
  }

  std::string seq;
};

class IdleTest : public FileWatchTest, public testing::WithParamInterface<bool> {};

TEST_P(IdleTest, MainLoopIsNotWokenWhileNothingChanges) {
  settings.preload = GetParam();
  writeSounds("[1]", kFirstTime);
  startIdle();
  EXPECT_EQ(state().onlineStamp, kFirstTime);
  EXPECT_EQ(wakesOver(60), 0u);
}

INSTANTIATE_TEST_SUITE_P(Preload, IdleTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "With" : "Without"; });

TEST_F(FileWatchTest, ChangeIsActedOnWithinATick) {
  startIdle();
  mark();
  writeFileWhole(dataFile("online.json"), "false", kSecondTime);
  EXPECT_EQ(wakesOver(kTick), 1u);
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setOnline && Tallo.setOnline(false)"});
  EXPECT_EQ(wakesOver(10), 0u);
}

TEST_F(FileWatchTest, OnlineIsHandedToAPageLoadedLaterWithinATick) {
  start();
  EXPECT_EQ(wakesOver(10), 0u);
  fake.webView().finishLoading();
  mark();
  fake.advance(kTick);
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setOnline && Tallo.setOnline(true)"});
}

TEST_F(FileWatchTest, SoundsChangedWhileShownArePreloadedWithinATickOfHiding) {
  settings.preload = true;
  writeSounds("[1]", kFirstTime);
  startIdle();
  controller->show({100, 500}, std::nullopt);
  writeSounds("[2]", kSecondTime);
  mark();
  fake.advance(5);
  EXPECT_TRUE(scriptsSinceMark().empty());
  controller->hide();
  mark();
  fake.advance(kTick);
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setData([2])"});
}

TEST_F(FileWatchTest, FailureAnswerReopensThePanelWithinATick) {
  startIdle();
  awaitAnswer();
  writeFileWhole(dataFile("status.json"), answer(R"("ok":false,"msg":"x"})"));
  fake.advance(kTick);
  EXPECT_EQ(scriptsSinceMark(), Log{R"(Tallo.open("x"))"});
}

// Read again on the next tick, as ever, even when finishing the file leaves
// its stamp where it was.
TEST_F(FileWatchTest, AnswerCaughtHalfWrittenIsReadAgainAtTheNextTick) {
  startIdle();
  awaitAnswer();
  writeFileInPlace(dataFile("status.json"), answer(R"("ok":fa)"));
  setModificationTime(dataFile("status.json"), kFirstTime);
  fake.advance(kTick);
  appendToFile(dataFile("status.json"), "lse}");
  setModificationTime(dataFile("status.json"), kFirstTime);
  fake.advance(kTick);
  EXPECT_EQ(scriptsSinceMark(), Log{R"(Tallo.open("Couldn't add the sound"))"});
}

// A file system that keeps whole seconds gives a second answer written
// within the second of the first the same stamp.
TEST_F(FileWatchTest, AnswerRewrittenWithinTheSameStampIsRead) {
  startIdle();
  double second = std::floor(fake.clock);
  writeFileWhole(dataFile("status.json"), R"({"seq":1,"ok":true})", second);
  awaitAnswer();
  fake.advance(kTick);
  writeFileWhole(dataFile("status.json"), answer(R"("ok":false})"), second);
  fake.advance(kTick);
  EXPECT_EQ(scriptsSinceMark(), Log{R"(Tallo.open("Couldn't add the sound"))"});
}

TEST_F(FileWatchTest, OldAnswerInPlaceLetsTheMainLoopSleepUntilTheDeadline) {
  startIdle();
  writeFileWhole(dataFile("status.json"), R"({"seq":1,"ok":true})", kFirstTime);
  awaitAnswer();
  fake.advance(1);
  EXPECT_EQ(wakesOver(58), 0u);
  EXPECT_EQ(std::to_string(awaitedSeq().value_or(0)), seq);
  EXPECT_GE(wakesOver(1.2), 1u);
  EXPECT_EQ(state().awaited, std::nullopt);
}

}  // namespace
