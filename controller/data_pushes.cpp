#include "bridge/json_text.h"
#include "controller/controller.h"

void Controller::loadSoundsIfChanged() {
  if (!page_.ready) return;
  pushIfChanged(sounds_);
}

void Controller::pollOnline() {
  if (!page_.ready) return;
  pushIfChanged(online_);
}

// The stamp is taken before the file is read: a file replaced meanwhile is
// pushed again next time rather than missed.
void Controller::pushIfChanged(DataFilePush& push) {
  double stamp = data_.mtime(push.file);
  if (stamp == push.stamp) return;
  if (push.stamping == DataFilePush::Stamping::beforeReading) push.stamp = stamp;
  auto check = dataScript_.load(data_, push.file);
  if (!check || *check == JsonTextCheck::notUtf8) return;
  push.stamp = stamp;
  // Text that is not one JSON value is never spliced into a script.
  if (*check != JsonTextCheck::valid) return;
  web_->evaluate(dataScript_.script(push.call));
}
