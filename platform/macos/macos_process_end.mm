#include "platform/macos/macos_process_end.h"

#import <Foundation/Foundation.h>

namespace platform::macos_process_end {

// The source is never cancelled: what it waits for ends the helper. Its
// handler holds it, so that it lives on after this function returns.
bool notifyWhenEnds(std::int64_t pid, std::function<void()> ended) {
  dispatch_source_t source =
      dispatch_source_create(DISPATCH_SOURCE_TYPE_PROC, static_cast<uintptr_t>(pid),
                             DISPATCH_PROC_EXIT, dispatch_get_global_queue(QOS_CLASS_UTILITY, 0));
  if (!source) return false;
  dispatch_source_set_event_handler(source, ^{
    (void)source;
    ended();
  });
  dispatch_resume(source);
  return true;
}

}  // namespace platform::macos_process_end
