#include "exchange/stamp_watch.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr double kFirstTime = 1'600'000'000.5;
constexpr double kSecondTime = 1'600'000'100.25;
constexpr double kNow = 1'700'000'000.0;

// The watcher's compare step, driven by hand: every check() is one look.
class StampWatchTest : public testing::Test {
 protected:
  StampWatchTest()
      : watch(
            DataDir(dir.path().string()), [this] { return clock; }, [this] { ++wakes; }) {}

  void write(std::string_view name, double seconds) {
    writeFileWhole(dir.file(name), "{}", seconds);
  }
  // Checks a few times, as the watcher does on its own.
  int wakesAfterChecks(int checks = 3) {
    for (int i = 0; i < checks; ++i) watch.check();
    return wakes;
  }

  ScratchDir dir;
  double clock = kNow;
  int wakes = 0;
  StampWatch watch;
};

TEST_F(StampWatchTest, UnchangedFilesNeverWake) {
  write("online.json", kFirstTime);
  watch.watch({{{"online.json", kFirstTime}, {"test.json", 0}}, std::nullopt});
  EXPECT_EQ(wakesAfterChecks(20), 0);
}

TEST_F(StampWatchTest, ChangeWakesOnceUntilTheMainThreadIsWoken) {
  write("online.json", kFirstTime);
  watch.watch({{{"online.json", kFirstTime}}, std::nullopt});
  write("online.json", kSecondTime);
  EXPECT_EQ(wakesAfterChecks(), 1);
  write("online.json", kFirstTime);
  EXPECT_EQ(wakesAfterChecks(), 1) << "a wake already waits for the main thread";
  watch.woken();
  EXPECT_EQ(wakesAfterChecks(), 1) << "nothing moved since the last look";
  write("online.json", kSecondTime);
  EXPECT_EQ(wakesAfterChecks(), 2);
}

// The main thread hands over the stamp it acted on: a change made after it
// looked and before the list arrived still wakes it.
TEST_F(StampWatchTest, ChangeBeforeTheListArrivedWakes) {
  write("status.json", kSecondTime);
  watch.watch({{{"status.json", kFirstTime}}, std::nullopt});
  EXPECT_EQ(wakesAfterChecks(), 1);
}

TEST_F(StampWatchTest, FileCreatedLaterWakes) {
  watch.watch({{{"test.json", 0}}, std::nullopt});
  EXPECT_EQ(wakesAfterChecks(), 0);
  write("test.json", kFirstTime);
  EXPECT_EQ(wakesAfterChecks(), 1);
}

TEST_F(StampWatchTest, NothingActedOnWakesAtTheNextCheck) {
  write("online.json", kFirstTime);
  watch.watch({{{"online.json", std::nullopt}}, std::nullopt});
  EXPECT_EQ(wakesAfterChecks(1), 1);
}

// A main thread that did not act (a file caught half-written) hands over
// the same stamp again and is woken again, on every check until it acts.
TEST_F(StampWatchTest, SameListAgainWakesAgain) {
  write("test.json", kSecondTime);
  for (int round = 1; round <= 3; ++round) {
    watch.watch({{{"test.json", kFirstTime}}, std::nullopt});
    watch.woken();
    EXPECT_EQ(wakesAfterChecks(1), round);
  }
}

TEST_F(StampWatchTest, FilesLeftOffTheListDoNotWake) {
  write("online.json", kFirstTime);
  watch.watch({{{"online.json", kFirstTime}}, std::nullopt});
  watch.watch({{}, std::nullopt});
  write("online.json", kSecondTime);
  write("sounds.json", kSecondTime);
  EXPECT_EQ(wakesAfterChecks(), 0);
}

TEST_F(StampWatchTest, DeadlineWakesOnceWhenItComes) {
  watch.watch({{}, kNow + 60});
  clock = kNow + 59.9;
  EXPECT_EQ(wakesAfterChecks(), 0);
  clock = kNow + 60;
  EXPECT_EQ(wakesAfterChecks(), 1);
  watch.woken();
  clock = kNow + 70;
  EXPECT_EQ(wakesAfterChecks(), 1);
}

}  // namespace
