#include <algorithm>

#include "bridge/page_message.h"
#include "controller/controller.h"
#include "controller/overloaded.h"
#include "exchange/file_names.h"
#include "exchange/sequence.h"
#include "exchange/status.h"
#include "exchange/written_files.h"

namespace {

constexpr double kMinHeight = 60;
constexpr double kMaxHeight = 560;

}  // namespace

void Controller::didReceiveScriptMessage(const std::string& bodyJson) {
  auto body = nlohmann::json::parse(bodyJson, nullptr, /*allow_exceptions=*/false);
  auto message = page::decode(body);
  if (!message) return;
  std::visit(Overloaded{
                 [this](const page::Close&) { hide(); },
                 [this](const page::Height& message) { setHeight(message.h); },
                 [this](const page::Drag&) { startDrag(); },
                 [this](const page::Fav& message) {
                   data_.writeAtomic(kCommandFile,
                                     favCommand(takeSequenceNumber(), message.id, message.on));
                 },
                 [this](const page::Search& message) {
                   data_.writeAtomic(kSearchFile,
                                     searchRequest(message.rid, message.q, message.srcs));
                 },
                 [this](const page::SoundCommand& message) {
                   std::int64_t seq = takeSequenceNumber();
                   data_.writeAtomic(kCommandFile, soundCommand(seq, message.cmd, message.id));
                   awaited_ = AwaitedCommand{seq, platform_.now() + kAnswerWaitSeconds};
                   statusStamp_.reset();
                   hide();
                   watchFiles();
                 },
                 [this](const page::Uncaught& error) { keepPageError(error); },
             },
             *message);
}

// Any page may post its errors; only test mode keeps them.
void Controller::keepPageError(const page::Uncaught& error) {
  if (!settings_.testMode) return;
  pageErrors_.keep(error.kind, error.message, error.source, error.line, error.column);
}

// Keeps the top edge where it is: the panel grows and shrinks downwards.
void Controller::setHeight(double requested) {
  geometry_.height = std::max(std::min(requested, kMaxHeight), kMinHeight);
  place();
  panel_->invalidateShadow();
}

// The number of the next command written to "cmd.json".
std::int64_t Controller::takeSequenceNumber() {
  lastSeq_ = nextSequenceNumber(platform_.now(), lastSeq_);
  return lastSeq_;
}
