#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "linux_test_support.h"
#include "platform/native.h"
#include "platform/posix/posix_process.h"

namespace {

using linux_test::pumpFor;
using linux_test::pumpUntil;
using linux_test::sharedPlatform;
using Clock = std::chrono::steady_clock;

TEST(LinuxMainLoop, RunAfterFiresOnceNoSoonerThanAsked) {
  int calls = 0;
  auto start = Clock::now();
  Clock::time_point firedAt;
  sharedPlatform().runAfter(0.05, [&] {
    ++calls;
    firedAt = Clock::now();
  });
  ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, 2));
  EXPECT_GE(firedAt - start, std::chrono::milliseconds(50));
  pumpFor(0.15);
  EXPECT_EQ(calls, 1);
}

TEST(LinuxMainLoop, ScheduleRepeatingKeepsFiring) {
  auto calls = std::make_shared<int>(0);
  sharedPlatform().scheduleRepeating(0.02, [calls] { ++*calls; });
  EXPECT_TRUE(pumpUntil([&] { return *calls >= 3; }, 2));
}

TEST(LinuxMainLoop, PostToMainRunsLaterOnTheMainThread) {
  std::thread::id mainThread = std::this_thread::get_id();
  bool ranFromMain = false;
  sharedPlatform().postToMain([&] { ranFromMain = true; });
  EXPECT_FALSE(ranFromMain);  // never inside the call itself
  EXPECT_TRUE(pumpUntil([&] { return ranFromMain; }, 2));

  std::optional<std::thread::id> ranOn;
  std::thread worker(
      [&] { sharedPlatform().postToMain([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  EXPECT_TRUE(pumpUntil([&] { return ranOn.has_value(); }, 2));
  EXPECT_EQ(ranOn, mainThread);
}

TEST(LinuxProcess, NowIsWallClockSecondsWithAFraction) {
  double now = sharedPlatform().now();
  EXPECT_NEAR(now, double(std::time(nullptr)), 2.0);
  pumpFor(0.01);
  double later = sharedPlatform().now();
  EXPECT_GT(later, now);
  EXPECT_LT(later - now, 1.0);  // finer than whole seconds
}

TEST(LinuxProcess, ProcessFacts) {
  platform::Platform& platform = sharedPlatform();
  EXPECT_EQ(platform.processId(), getpid());
  EXPECT_TRUE(platform.canSignal(getpid()));
  EXPECT_TRUE(platform.canSignal(getppid()));
  EXPECT_FALSE(platform.canSignal(INT_MAX));
  EXPECT_FALSE(platform.launchingParentGone());
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  EXPECT_EQ(platform.currentDirectory(), cwd);
}

TEST(LinuxProcess, DefaultDataDirectoryPrefersTheRuntimeDirectory) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::string savedValue = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(sharedPlatform().defaultDataDirectory(), "/run/user/4242");
  setenv("XDG_RUNTIME_DIR", "", 1);
  EXPECT_EQ(sharedPlatform().defaultDataDirectory(), g_get_tmp_dir());
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(sharedPlatform().defaultDataDirectory(), g_get_tmp_dir());
  if (saved) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
}

TEST(LinuxProcess, TerminationEndsTheProcessWithStatusZero) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::exitOnTermination();
    kill(getpid(), SIGTERM);
    _exit(3);  // not reached when the handler ends the process
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The two characters a grandchild writes to `fd`; nothing when they do not
// come within `timeoutMs` each.
std::optional<std::array<char, 2>> readReport(int fd, int timeoutMs) {
  pollfd reply{fd, POLLIN, 0};
  std::array<char, 2> report{};
  for (char& c : report) {
    if (poll(&reply, 1, timeoutMs) != 1 || read(fd, &c, 1) != 1) return std::nullopt;
  }
  return report;
}

// A grandchild whose parent exits is handed to init or to the nearest
// subreaper; it reports through a pipe whether it noticed.
TEST(LinuxProcess, AnOrphanNoticesItsLaunchingParentIsGone) {
  int toMiddle[2], toTest[2];
  ASSERT_EQ(pipe(toMiddle), 0);
  ASSERT_EQ(pipe(toTest), 0);
  pid_t middle = fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    if (fork() == 0) {
      platform::posix::LaunchingParent parent;
      char before = parent.gone() ? 'y' : 'n';
      write(toMiddle[1], &before, 1);
      for (int i = 0; i < 200 && !parent.gone(); ++i) usleep(10'000);
      char after = parent.gone() ? 'y' : 'n';
      write(toTest[1], &before, 1);
      write(toTest[1], &after, 1);
      _exit(0);
    }
    char ready;
    read(toMiddle[0], &ready, 1);
    _exit(0);
  }
  int status;
  ASSERT_EQ(waitpid(middle, &status, 0), middle);
  std::optional<std::array<char, 2>> seen = readReport(toTest[0], 3000);
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)[0], 'n');  // while the parent lived
  EXPECT_EQ((*seen)[1], 'y');  // after it exited
  for (int fd : {toMiddle[0], toMiddle[1], toTest[0], toTest[1]}) close(fd);
}

// A launcher that exits at once can be gone before the helper first looks at
// its parent: the helper then starts out as the child of init, or of the
// nearest subreaper. The grandchild here looks only once it is an orphan and
// reports its parent then and whether it noticed.
TEST(LinuxProcess, AnOrphanFromTheStartNoticesItsLaunchingParentIsGone) {
  int toTest[2];
  ASSERT_EQ(pipe(toTest), 0);
  pid_t middle = fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    if (fork() == 0) {
      for (int i = 0; i < 200 && getppid() != 1; ++i) usleep(10'000);
      platform::posix::LaunchingParent parent;
      char report[2] = {getppid() == 1 ? '1' : 'n', parent.gone() ? 'y' : 'n'};
      write(toTest[1], report, 2);
      _exit(0);
    }
    _exit(0);
  }
  int status;
  ASSERT_EQ(waitpid(middle, &status, 0), middle);
  std::optional<std::array<char, 2>> seen = readReport(toTest[0], 5000);
  for (int fd : toTest) close(fd);
  ASSERT_TRUE(seen);
  if ((*seen)[0] != '1') GTEST_SKIP() << "orphans go to a subreaper here, not to init";
  EXPECT_EQ((*seen)[1], 'y');
}

}  // namespace
