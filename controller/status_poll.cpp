#include "controller/controller.h"
#include "exchange/file_names.h"
#include "exchange/status.h"

namespace {

// A file system that keeps whole seconds gives a file written again within
// the second of its stamp the same stamp.
constexpr double kStampSettledSeconds = 1;

}  // namespace

void Controller::tick() {
  watch_->woken();
  pollStatus();
  pollOnline();
  if (settings_.preload) preloadSounds();
  if (settings_.testMode) testTick();
  watchFiles();
}

// Looks for the answer to the awaited command; a failure reopens the panel
// where it stood, with the extension's text. An answer in place is taken
// even just after the deadline. The file is read on every tick until it
// holds a whole JSON object whose stamp has settled, and after that on every
// change of its stamp: a file caught half-written, unreadable, or just
// written (and perhaps about to be written again within the same stamp) is
// read again on the next tick.
void Controller::pollStatus() {
  if (!awaited_) return;
  double stamp = data_.mtime(kStatusFile);
  auto status = data_.readJSON(kStatusFile);
  auto answer = matchStatus(status, awaited_->seq);
  if (!answer) {
    bool settled = stamp == 0 || (status && platform_.now() - stamp >= kStampSettledSeconds);
    statusStamp_ = settled ? std::optional(stamp) : std::nullopt;
    if (platform_.now() > awaited_->deadline) awaited_.reset();
    return;
  }
  awaited_.reset();
  if (answer->failed) reopen(answer->message);
}
