/*
 * Exercises the platform object against real Windows threads, timers, processes and hot keys. The
 * test's own thread is the main thread, and tests wait in pumpUntil for what they have posted or
 * started. The platform is shared between tests, so a hot key that one registers must be released
 * before it ends.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "windows_test_support.h"

namespace {

using windows_test::pumpUntil;
using windows_test::sharedPlatform;

TEST(WindowsMainLoop, BlocksPostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  DWORD mainThread = GetCurrentThreadId();
  platform::Platform& platform = sharedPlatform();  // made here: its windows are this thread's
  std::vector<int> ran;
  std::vector<DWORD> threads;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i)
      platform.postToMain([&, i] {
        ran.push_back(i);
        threads.push_back(GetCurrentThreadId());
      });
  });
  // Joining before pumping also shows that postToMain does not wait for its block: the main thread
  // is stuck here, so a waiting poster would never finish.
  poster.join();
  ASSERT_TRUE(pumpUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (DWORD thread : threads) EXPECT_EQ(thread, mainThread);
}

TEST(WindowsMainLoop, ABlockPostedOnTheMainThreadRunsLater) {
  bool ran = false;
  sharedPlatform().postToMain([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(pumpUntil([&] { return ran; }));
}

// A repeating block runs for as long as the process lives: its count
// outlives the test.
TEST(WindowsMainLoop, RunAfterRunsOnceAndRepeatingKeepsRunning) {
  auto once = std::make_shared<int>(0), repeating = std::make_shared<int>(0);
  sharedPlatform().runAfter(0.05, [once] { ++*once; });
  sharedPlatform().scheduleRepeating(0.05, [repeating] { ++*repeating; });
  // Three repeats take about 0.15 seconds, three times the single delay, which leaves time for a
  // wrong second run of the other block to show.
  ASSERT_TRUE(pumpUntil([&] { return *repeating >= 3; }));
  EXPECT_EQ(*once, 1);
}

// A child that lives until its standard input closes.
struct Child {
  PROCESS_INFORMATION info{};
  HANDLE input = nullptr;  // the write end of its standard input
};

Child startWaitingChild() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &inherit, 0);
  // The pipe was made with both ends inheritable. If the child inherited the write end too,
  // closing ours would not end its input and it would never exit.
  SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read;
  // An array, because CreateProcessW may write into its command line.
  wchar_t command[] = L"cmd.exe /c more";
  Child child;
  child.input = write;
  EXPECT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &startup, &child.info));
  // The child has its own copy of the read end by now. The caller must close the write end and
  // both handles in info.
  CloseHandle(read);
  return child;
}

TEST(WindowsProcess, AChildsEndIsNotifiedOffTheMainThreadAndItCanNoLongerBeSignalled) {
  Child child = startWaitingChild();
  std::int64_t pid = child.info.dwProcessId;
  EXPECT_TRUE(sharedPlatform().canSignal(pid));
  // Written by the notifying thread while this one polls it, hence atomic; 0 means no notice yet.
  std::atomic<DWORD> notifiedOn = 0;
  ASSERT_TRUE(
      sharedPlatform().notifyWhenProcessEnds(pid, [&] { notifiedOn = GetCurrentThreadId(); }));
  CloseHandle(child.input);
  ASSERT_TRUE(pumpUntil([&] { return notifiedOn != 0; }));
  EXPECT_NE(notifiedOn, GetCurrentThreadId());
  WaitForSingleObject(child.info.hProcess, 5000);
  // The process handle is still open, so Windows still keeps the ended process's object: canSignal
  // must tell ended from running, not merely whether the id exists.
  EXPECT_FALSE(sharedPlatform().canSignal(pid));
  CloseHandle(child.info.hProcess);
  CloseHandle(child.info.hThread);
}

TEST(WindowsProcess, NoNoticeForAProcessThatDoesNotExist) {
  EXPECT_FALSE(sharedPlatform().canSignal(0x7FFFFFF0));
  EXPECT_FALSE(sharedPlatform().notifyWhenProcessEnds(0x7FFFFFF0, [] {}));
}

TEST(WindowsProcess, ItselfCanBeSignalled) {
  EXPECT_TRUE(sharedPlatform().canSignal(sharedPlatform().processId()));
  EXPECT_EQ(sharedPlatform().processId(), std::int64_t(GetCurrentProcessId()));
}

TEST(WindowsProcess, DefaultDataDirectoryIsTheLocalApplicationData) {
  const char* local = std::getenv("LOCALAPPDATA");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(sharedPlatform().defaultDataDirectory(), local);
}

TEST(WindowsHotKey, ATakenCombinationIsRefusedUntilReleased) {
  auto first = sharedPlatform().registerHotKey(0x03, 4096 | 2048);  // control-option-F
  ASSERT_TRUE(first);
  EXPECT_FALSE(sharedPlatform().registerHotKey(0x03, 4096 | 2048));
  sharedPlatform().unregisterHotKey(*first);
  auto again = sharedPlatform().registerHotKey(0x03, 4096 | 2048);
  EXPECT_TRUE(again);
  // Released so that the combination is free again for whatever runs next.
  if (again) sharedPlatform().unregisterHotKey(*again);
}

TEST(WindowsHotKey, AKeyWithNoPlaceOnAPcKeyboardIsRefused) {
  EXPECT_FALSE(sharedPlatform().registerHotKey(0x51, 2048));  // the keypad's equals
}

}  // namespace
