#pragma once

// What the Windows back-end's tests share: one platform for the process
// (its message window and hot keys are the process's own), and the message
// loop run for a while, since the platform's own never returns.

#include <functional>

#include "platform/platform.h"

namespace windows_test {

platform::Platform& sharedPlatform();

// Dispatches the thread's messages until `holds` does, for five seconds at
// most; whether it held.
bool pumpUntil(const std::function<bool()>& holds);
// Dispatches the thread's messages for that long.
void pumpFor(int milliseconds);

}  // namespace windows_test
