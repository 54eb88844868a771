#include "bridge/json_text.h"
#include "controller/controller.h"
#include "exchange/status.h"
#include "panel/placement.h"

void Controller::tick() {
  pollStatus();
  pollOnline();
  if (settings_.testMode) testTick();
}

// Looks for the answer to the awaited command; a failure reopens the panel
// where it stood, with the extension's text.
void Controller::pollStatus() {
  if (waitingSeq <= 0) return;
  auto answer = matchStatus(data_.readJSON("status.json"), waitingSeq);
  if (!answer) {
    if (platform_.now() > waitUntil) waitingSeq = 0;
    return;
  }
  waitingSeq = 0;
  if (answer->failed) show(pointForTopLeft(topLeft), answer->message);
}

// Hands the page the online state whenever "online.json" changes.
void Controller::pollOnline() {
  double stamp = data_.mtime("online.json");
  if (!pageReady || stamp == onlineStamp) return;
  // Stamped before reading: a file that cannot be used waits for its next
  // change instead of being read on every tick.
  onlineStamp = stamp;
  if (dataScript_.load(data_, "online.json") != JsonTextCheck::valid) return;
  pushData("Tallo.setOnline && Tallo.setOnline(");
}
