#include "platform/macos/macos_main_loop.h"

#import <Foundation/Foundation.h>

#include <cstdint>

namespace platform::macos_main_loop {

// The run loop keeps a scheduled timer; the helper never stops its timers.
void scheduleRepeating(double seconds, std::function<void()> block) {
  [NSTimer scheduledTimerWithTimeInterval:seconds
                                  repeats:YES
                                    block:^(NSTimer*) {
                                      block();
                                    }];
}

void runAfter(double seconds, std::function<void()> block) {
  dispatch_time_t due = dispatch_time(DISPATCH_TIME_NOW, std::int64_t(seconds * NSEC_PER_SEC));
  dispatch_after(due, dispatch_get_main_queue(), ^{
    block();
  });
}

void postToMain(std::function<void()> block) {
  dispatch_async(dispatch_get_main_queue(), ^{
    block();
  });
}

}  // namespace platform::macos_main_loop
