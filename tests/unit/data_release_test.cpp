#include <gtest/gtest.h>

#include "bridge/json_text.h"
#include "controller_fixture.h"

namespace {

// One JSON value of at least `bytes` bytes, with non-ASCII text so that the
// script outgrows the file.
std::string jsonOfSize(std::size_t bytes) {
  std::string text = "[";
  while (text.size() < bytes) text += "\"é\",";
  text += "1]";
  return text;
}

constexpr std::size_t kSmall = 100'000;
constexpr std::size_t kLarge = 3 * JsonFileScript::kKeptBytes;

struct Pushed {
  JsonFileScript script;
  ScratchDir dir;

  explicit Pushed(std::size_t bytes) { push(bytes); }
  void push(std::size_t bytes) {
    writeFileWhole(dir.file("sounds.json"), jsonOfSize(bytes));
    ASSERT_EQ(script.load(DataDir(utf8(dir.path())), "sounds.json"), JsonTextCheck::valid);
    script.script("Tallo.setData(");
  }
};

TEST(DataRelease, LargeFileBuffersAreGivenBack) {
  Pushed pushed(kLarge);
  auto grown = pushed.script.capacities();
  EXPECT_GE(grown.text, kLarge);
  EXPECT_GE(grown.script, kLarge);
  EXPECT_GE(grown.parser, kLarge);
  EXPECT_TRUE(pushed.script.grown());

  pushed.script.release();
  auto left = pushed.script.capacities();
  EXPECT_LT(left.text, 64u);
  EXPECT_LT(left.script, 64u);
  EXPECT_EQ(left.parser, 0u);
  EXPECT_FALSE(pushed.script.grown());
}

TEST(DataRelease, SmallFileBuffersStay) {
  Pushed pushed(kSmall);
  auto grown = pushed.script.capacities();
  EXPECT_GE(grown.parser, kSmall);
  EXPECT_FALSE(pushed.script.grown());

  pushed.script.release();
  auto left = pushed.script.capacities();
  EXPECT_EQ(left.text, grown.text);
  EXPECT_EQ(left.script, grown.script);
  EXPECT_EQ(left.parser, grown.parser);
}

TEST(DataRelease, FileAfterAReleaseIsPushedWhole) {
  Pushed pushed(kLarge);
  pushed.script.release();
  writeFileWhole(pushed.dir.file("sounds.json"), R"(["é", 2])");
  ASSERT_EQ(pushed.script.load(DataDir(utf8(pushed.dir.path())), "sounds.json"),
            JsonTextCheck::valid);
  EXPECT_EQ(pushed.script.script("f("), R"(f(["\u00e9", 2]))");
}

class DataReleaseTest : public ControllerTest {
 protected:
  void pushSounds(std::size_t bytes, double stamp) {
    writeFileWhole(dataFile("sounds.json"), jsonOfSize(bytes), stamp);
    controller->show({100, 500}, std::nullopt);
    controller->hide();
  }
  std::size_t releasesSinceMark() const { return countOf(logSinceMark(), "returnFreedMemory"); }
};

TEST_F(DataReleaseTest, LargePushIsGivenBackAfterAWhile) {
  startLoaded();
  pushSounds(kLarge, 1);
  fake.advance(2.9);
  EXPECT_EQ(releasesSinceMark(), 0u);
  fake.advance(0.2);
  EXPECT_EQ(releasesSinceMark(), 1u);
  fake.advance(60);
  EXPECT_EQ(releasesSinceMark(), 1u);
}

TEST_F(DataReleaseTest, PushesInQuickSuccessionKeepTheBuffers) {
  startLoaded();
  pushSounds(kLarge, 1);
  fake.advance(2);
  pushSounds(kLarge, 2);
  fake.advance(2);
  EXPECT_EQ(releasesSinceMark(), 0u);
  fake.advance(1.1);
  EXPECT_EQ(releasesSinceMark(), 1u);
}

TEST_F(DataReleaseTest, SmallPushKeepsItsBuffers) {
  startLoaded();
  pushSounds(kSmall, 1);
  fake.advance(60);
  EXPECT_EQ(countStartingWith(logSinceMark(), "runAfter 3"), 0u);
  EXPECT_EQ(releasesSinceMark(), 0u);
}

TEST_F(DataReleaseTest, SmallPushAfterALargeOneStillGivesItBack) {
  startLoaded();
  pushSounds(kLarge, 1);
  fake.advance(1);
  pushSounds(kSmall, 2);
  fake.advance(2.5);
  EXPECT_EQ(releasesSinceMark(), 0u);
  fake.advance(1);
  EXPECT_EQ(releasesSinceMark(), 1u);
}

TEST_F(DataReleaseTest, LargeOnlineFileIsGivenBackToo) {
  startLoaded();
  writeFileWhole(dataFile("online.json"), jsonOfSize(kLarge));
  fake.advance(3.5);
  EXPECT_EQ(countStartingWith(fake.webView().scripts, "Tallo.setOnline"), 1u);
  EXPECT_EQ(releasesSinceMark(), 1u);
}

}  // namespace
