#include "bridge/json_text.h"
#include "controller/controller.h"

void Controller::loadSoundsIfChanged() {
  if (!pageReady) return;
  // Stamped before reading: a file replaced meanwhile is pushed again next
  // time rather than missed.
  double stamp = data_.mtime("sounds.json");
  if (stamp == soundsStamp) return;
  auto check = dataScript_.load(data_, "sounds.json");
  // Unreadable or not yet UTF-8: tried again at the next opening.
  if (!check || *check == JsonTextCheck::notUtf8) return;
  soundsStamp = stamp;
  if (*check != JsonTextCheck::valid) return;
  pushData("Tallo.setData(");
}
