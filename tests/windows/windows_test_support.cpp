/*
 * Runs the calling thread's message queue for the tests and hands out their platform. Both waits
 * share one loop: dispatch what is queued, ask the condition, then sleep until a message comes or
 * a short time passes. Windows queues messages per thread, so a wait must run on the thread that
 * owns the windows.
 */
#include "windows_test_support.h"

#include <windows.h>

#include <chrono>
#include <memory>

#include "platform/native.h"

namespace windows_test {

namespace {

using Clock = std::chrono::steady_clock;

void dispatchWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Until `holds` does or the time is up; the wait wakes for each message.
bool pumpUntilOrFor(const std::function<bool()>& holds, Clock::duration most) {
  auto end = Clock::now() + most;
  for (;;) {
    dispatchWaiting();
    if (holds && holds()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    // At most 20 ms, so that a condition that changes without a message is still noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<long long>(left, 20)), QS_ALLINPUT);
  }
}

}  // namespace

platform::Platform& sharedPlatform() {
  // Created on first use, with the policy set before a test can see it.
  static std::unique_ptr<platform::Platform> platform = [] {
    auto created = platform::createNativePlatform();
    created->setAccessoryPolicy();
    return created;
  }();
  return *platform;
}

bool pumpUntil(const std::function<bool()>& holds) {
  return pumpUntilOrFor(holds, std::chrono::seconds(5));
}

void pumpFor(int milliseconds) { pumpUntilOrFor(nullptr, std::chrono::milliseconds(milliseconds)); }

}  // namespace windows_test
