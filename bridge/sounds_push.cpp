#include "bridge/json_text.h"
#include "controller/controller.h"

void Controller::loadSoundsIfChanged() {
  if (!pageReady) return;
  // Stamped before reading: a file replaced meanwhile is pushed again next
  // time rather than missed.
  double stamp = data_.mtime("sounds.json");
  if (stamp == soundsStamp) return;
  auto text = data_.readBytes("sounds.json");
  if (!text) return;
  JsonTextCheck check = checkJsonText(*text);
  if (check == JsonTextCheck::notUtf8) return;  // tried again at the next opening
  soundsStamp = stamp;
  if (check != JsonTextCheck::valid) return;
  web->evaluate(callScript("Tallo.setData(", *text));
}
