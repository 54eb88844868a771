#include "bridge/json_text.h"
#include "controller/controller.h"
#include "controller/weakly.h"

void Controller::loadSoundsIfChanged() {
  if (!page_.ready) return;
  pushIfChanged(sounds_, Rereading::allowed);
}

void Controller::pollOnline() {
  if (!page_.ready) return;
  pushIfChanged(online_, Rereading::never);
}

// With --preload, a change made while the panel is hidden reaches the page
// on the next tick, so that the next opening has nothing left to push and
// opens at once. While the panel is on screen the data waits for the next
// opening, or for the first tick after the panel is hidden: the list does
// not change under the user's hands.
void Controller::preloadSounds() {
  if (!page_.ready || panel_->isVisible()) return;
  pushIfChanged(sounds_, Rereading::never);
}

// The stamp is taken before the file is read: a file replaced meanwhile is
// pushed again next time rather than missed.
void Controller::pushIfChanged(DataFilePush& push, Rereading rereading) {
  double stamp = data_.mtime(push.file);
  if (stamp == push.stamp) return;
  if (rereading == Rereading::never && stamp == push.read) return;
  push.read = stamp;
  if (push.stamping == DataFilePush::Stamping::beforeReading) push.stamp = stamp;
  auto check = dataScript_.load(data_, push.file);
  if (!check || *check == JsonTextCheck::notUtf8) return;
  push.stamp = stamp;
  // Text that is not one JSON value is never spliced into a script.
  if (*check != JsonTextCheck::valid) return;
  pushData(push.call);
}

namespace {

// Long enough for the panel closed and opened again at once to reuse the
// buffers, short enough that a helper which runs all day beside the host
// app does not hold a large library's worth of memory for it.
constexpr double kReleaseSeconds = 3;

}  // namespace

// Hands the page the data file just loaded. Buffers a large file has grown
// are given back once no other push has followed for a while.
void Controller::pushData(std::string_view call) {
  web_->evaluate(dataScript_.script(call));
  if (!dataScript_.grown()) return;
  std::uint64_t push = ++dataPushes_;
  platform_.runAfter(kReleaseSeconds, weakly(weak_from_this(), [push](Controller& self) {
                       self.releaseDataBuffers(push);
                     }));
}

void Controller::releaseDataBuffers(std::uint64_t afterPush) {
  if (afterPush != dataPushes_) return;
  dataScript_.release();
  platform_.returnFreedMemory();
}
