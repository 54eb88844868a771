#include "controller/controller.h"
#include "exchange/file_names.h"
#include "exchange/status.h"

void Controller::tick() {
  pollStatus();
  pollOnline();
  if (settings_.preload) preloadSounds();
  if (settings_.testMode) testTick();
}

// Looks for the answer to the awaited command; a failure reopens the panel
// where it stood, with the extension's text. An answer in place is taken
// even just after the deadline.
void Controller::pollStatus() {
  if (!awaited_) return;
  auto answer = matchStatus(data_.readJSON(kStatusFile), awaited_->seq);
  if (!answer) {
    if (platform_.now() > awaited_->deadline) awaited_.reset();
    return;
  }
  awaited_.reset();
  if (answer->failed) reopen(answer->message);
}
