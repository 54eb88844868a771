#pragma once

// Work for GLib's default main context, the one gtk_main runs.

#include <functional>

namespace platform::linux_main_loop {

void scheduleRepeating(double seconds, std::function<void()> block);
void runAfter(double seconds, std::function<void()> block);
void postToMain(std::function<void()> block);  // from any thread

}  // namespace platform::linux_main_loop
