// The watcher of the exchange folder sleeps until the kernel reports a
// change where the folder's file system reports every one, and polls
// elsewhere or once the folder it watched is gone.

#include "platform/linux/linux_directory_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/linux/linux_file_systems.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::linux_directory_watch::DirectoryWatch;
using namespace std::chrono_literals;

// Generous: only a machine that has stalled for that long fails these.
constexpr auto kTimeout = 30s;
constexpr double kBeat = 0.05;
// Several beats: long enough for a watcher that polls to have looked.
constexpr auto kSeveralBeats = 300ms;

// Counts the looks made on the watcher's thread; each returns `next`.
class Looks {
 public:
  std::optional<double> add() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
    return next_;
  }
  bool awaitMoreThan(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] { return count_ > count; });
  }
  int count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  void returnNext(std::optional<double> seconds) {
    std::lock_guard lock(mutex_);
    next_ = seconds;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
  std::optional<double> next_;
};

void write(const std::filesystem::path& path) { writeFileWhole(path, "{}"); }

class DirectoryWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform::linux_file_systems::reportsEveryChange(
            platform::linux_file_systems::typeOf(folder_.path())))
      GTEST_SKIP() << "the temporary directory's file system is not one inotify fully reports";
  }
  ScratchDir folder_;
  Looks looks_;
};

TEST_F(DirectoryWatchTest, AFileRenamedIntoTheFolderWakesItWithoutPolling) {
  ScratchDir elsewhere(folder_.path().parent_path());
  write(elsewhere.file("online.json"));
  DirectoryWatch watch(folder_.path(), kBeat, [this] { return looks_.add(); });
  ASSERT_TRUE(watch.notified());
  std::this_thread::sleep_for(kSeveralBeats);
  ASSERT_EQ(looks_.count(), 0) << "looked with nothing changed";
  std::filesystem::rename(elsewhere.file("online.json"), folder_.file("online.json"));
  EXPECT_TRUE(looks_.awaitMoreThan(0));
}

TEST_F(DirectoryWatchTest, AFileCreatedLaterAndWrittenAgainWakesItEachTime) {
  DirectoryWatch watch(folder_.path(), kBeat, [this] { return looks_.add(); });
  ASSERT_TRUE(watch.notified());
  write(folder_.file("status.json"));
  ASSERT_TRUE(looks_.awaitMoreThan(0));
  int before = looks_.count();
  std::filesystem::last_write_time(folder_.file("status.json"),
                                   std::filesystem::file_time_type::clock::now() - 1h);
  EXPECT_TRUE(looks_.awaitMoreThan(before));
}

TEST_F(DirectoryWatchTest, TheTimeALookNamesWakesItWithNoChange) {
  looks_.returnNext(0.05);
  DirectoryWatch watch(folder_.path(), kBeat, [this] { return looks_.add(); });
  write(folder_.file("status.json"));
  ASSERT_TRUE(looks_.awaitMoreThan(0));
  looks_.returnNext(std::nullopt);
  EXPECT_TRUE(looks_.awaitMoreThan(1));
}

TEST_F(DirectoryWatchTest, AnAskedLookComesAtTheNextBeat) {
  DirectoryWatch watch(folder_.path(), 0.05, [this] { return looks_.add(); });
  watch.lookAtNextBeat();
  EXPECT_TRUE(looks_.awaitMoreThan(0));
  EXPECT_TRUE(watch.notified());
}

TEST_F(DirectoryWatchTest, TheFolderRemovedTurnsItToPolling) {
  auto folder = folder_.file("exchange");
  std::filesystem::create_directory(folder);
  DirectoryWatch watch(folder, 0.05, [this] { return looks_.add(); });
  ASSERT_TRUE(watch.notified());
  std::filesystem::remove(folder);
  ASSERT_TRUE(looks_.awaitMoreThan(0));
  // Polling goes on with nothing left to report a change.
  int before = looks_.count();
  EXPECT_TRUE(looks_.awaitMoreThan(before + 2));
  EXPECT_FALSE(watch.notified());
}

// The kernel reports a removed folder only once nothing holds it open; the
// watcher still finds out, and polls the folder made again at that path.
TEST_F(DirectoryWatchTest, TheFolderReplacedWhileHeldOpenTurnsItToPolling) {
  auto folder = folder_.file("exchange");
  std::filesystem::create_directory(folder);
  DirectoryWatch watch(folder, 0.05, [this] { return looks_.add(); });
  ASSERT_TRUE(watch.notified());
  int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (watch.notified() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(watch.notified()) << "still asleep on the folder that is gone";
  ::close(held);
  int before = looks_.count();
  EXPECT_TRUE(looks_.awaitMoreThan(before + 2)) << "polls the new folder";
}

TEST(DirectoryWatch, PollsAFolderThatCannotBeWatched) {
  Looks looks;
  DirectoryWatch watch("/nonexistent/exchange", 0.05, [&] { return looks.add(); });
  EXPECT_FALSE(watch.notified());
  EXPECT_TRUE(looks.awaitMoreThan(2));
}

struct FileSystemCase {
  const char* name;
  std::int64_t type;
  bool notified;
};

void PrintTo(const FileSystemCase& c, std::ostream* os) { *os << c.name; }

class FileSystemTypes : public testing::TestWithParam<FileSystemCase> {};

TEST_P(FileSystemTypes, OnlyLocalOnesAreTrustedToReportEveryChange) {
  EXPECT_EQ(platform::linux_file_systems::reportsEveryChange(GetParam().type), GetParam().notified);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileSystemTypes,
    testing::Values(
        FileSystemCase{"ext4", 0xEF53, true}, FileSystemCase{"xfs", 0x58465342, true},
        FileSystemCase{"btrfs", 0x9123683E, true},
        FileSystemCase{"btrfs_sign_extended", static_cast<std::int32_t>(0x9123683E), true},
        FileSystemCase{"tmpfs", 0x01021994, true}, FileSystemCase{"f2fs", 0xF2F52010, true},
        FileSystemCase{"nfs", 0x6969, false}, FileSystemCase{"cifs", 0xFF534D42, false},
        FileSystemCase{"smb2", 0xFE534D42, false}, FileSystemCase{"fuse", 0x65735546, false},
        FileSystemCase{"v9fs", 0x01021997, false}, FileSystemCase{"overlayfs", 0x794C7630, false},
        FileSystemCase{"unknown", 0, false}, FileSystemCase{"beyond_32_bits", 0x10000EF53, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
