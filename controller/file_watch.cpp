#include "controller/controller.h"
#include "controller/weakly.h"
#include "exchange/file_names.h"

// The main loop sleeps while nothing happens: waking a GTK + WebKit (or
// AppKit + WebKit) main loop costs far more than the tick's own work. A
// watcher off the main thread compares the stamps of the files the tick's
// branches look at, and wakes the main thread, which then runs the whole
// tick, only when one of them moved or a deadline came. The watcher looks
// every 0.15 s, or, where the system reliably reports changes in the
// exchange folder, only after it reports one: the report only says "look
// now", the stamps still decide.

namespace {

constexpr double kTickSeconds = 0.15;

}  // namespace

void Controller::startFileWatch() {
  auto wake = [&platform = platform_, self = weak_from_this()] {
    platform.postToMain(weakly(self, &Controller::tick));
  };
  watch_ = std::make_shared<StampWatch>(
      data_, [&platform = platform_] { return platform.now(); }, wake);
  lookAtNextBeat_ = platform_.watchDirectoryOffMain(settings_.dataDir, kTickSeconds,
                                                    [watch = watch_] { return watch->check(); });
  watchFiles();
}

// Called after the tick and after whatever gives a branch something new to
// look at (a page loaded, the panel hidden, an answer awaited). The new list
// is looked at within a tick, as it would be by polling, though nothing in
// the folder changes: a file that moved before the list named it, one
// whose branch reads it again whatever its stamp, a new deadline.
void Controller::watchFiles() {
  watch_->watch(watchList());
  lookAtNextBeat_();
}

// Each file while its branch of the tick would act on a change, with the
// stamp that branch last acted on: a file that moved meanwhile wakes the
// tick at the next check.
WatchList Controller::watchList() const {
  WatchList list;
  if (awaited_) {
    list.files.push_back({kStatusFile, statusStamp_});
    list.wakeAt = awaited_->deadline;
  }
  if (page_.ready) list.files.push_back({kOnlineFile, online_.read});
  if (settings_.preload && page_.ready && !panel_->isVisible())
    list.files.push_back({kSoundsFile, sounds_.read});
  if (settings_.testMode) list.files.push_back({kTestCommandFile, testStamp_});
  return list;
}
