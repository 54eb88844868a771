#pragma once

// Work for the main thread: timers on the main run loop and blocks on the
// main dispatch queue, both served by the application's run loop.

#include <functional>

namespace platform::macos_main_loop {

void scheduleRepeating(double seconds, std::function<void()> block);
void runAfter(double seconds, std::function<void()> block);
void postToMain(std::function<void()> block);  // from any thread

}  // namespace platform::macos_main_loop
