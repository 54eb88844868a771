#include "platform/posix/repeating_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

#include "exchange/stamp_watch.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::posix::RepeatingThread;
using namespace std::chrono_literals;

// Generous: only a machine that has stalled for that long fails these.
constexpr auto kTimeout = 30s;

// Counts the calls of a block made from another thread.
class Calls {
 public:
  void add() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  bool awaitAtLeast(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] { return count_ >= count; });
  }
  int count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

TEST(RepeatingThreadTest, RunsTheBlockAgainAndAgain) {
  Calls calls;
  RepeatingThread thread(0.01, [&] { calls.add(); });
  EXPECT_TRUE(calls.awaitAtLeast(3));
}

// Its next run an hour away, the thread still stops as soon as it is told.
TEST(RepeatingThreadTest, StopsWithoutWaitingForTheNextRun) {
  Calls calls;
  auto thread = std::make_unique<RepeatingThread>(3600, [&] { calls.add(); });
  auto stopped = std::async(std::launch::async, [&] { thread.reset(); });
  EXPECT_EQ(stopped.wait_for(kTimeout), std::future_status::ready);
  EXPECT_EQ(calls.count(), 0);
}

// The watcher as the helper runs it: its checks on a thread of their own,
// the wake a call from that thread.
TEST(RepeatingThreadTest, WatcherOnItsThreadWakesOnAChange) {
  ScratchDir dir;
  writeFileWhole(dir.file("online.json"), "true", 1'600'000'000.5);
  Calls wakes;
  StampWatch watch(
      DataDir(dir.path().string()), [] { return 0.0; }, [&] { wakes.add(); });
  watch.watch({{{"online.json", 1'600'000'000.5}}, std::nullopt});
  RepeatingThread thread(0.01, [&] { watch.check(); });
  writeFileWhole(dir.file("online.json"), "false", 1'600'000'100.25);
  EXPECT_TRUE(wakes.awaitAtLeast(1));
}

}  // namespace
