#include <algorithm>

#include "bridge/page_message.h"
#include "bridge/sequence.h"
#include "controller/controller.h"

namespace {

constexpr double kMinHeight = 60;
constexpr double kMaxHeight = 560;
constexpr double kAnswerWaitSeconds = 60;

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelt out for clang before 17, Apple's included, which cannot deduce an
// aggregate's template arguments by itself.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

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
                   writeCommand("fav", {{"id", message.id}, {"on", message.on}});
                 },
                 [this](const page::Search& message) {
                   data_.writeAtomic("search.json", page::searchFile(message));
                 },
                 [this](const page::SoundCommand& message) {
                   std::int64_t seq = writeCommand(message.cmd, {{"id", message.id}});
                   awaited_ = AwaitedCommand{seq, platform_.now() + kAnswerWaitSeconds};
                   hide();
                 },
             },
             *message);
}

// Keeps the top edge where it is: the panel grows and shrinks downwards.
void Controller::setHeight(double requested) {
  geometry_.height = std::max(std::min(requested, kMaxHeight), kMinHeight);
  place();
  panel_->invalidateShadow();
}

// Writes "cmd.json" under a new sequence number, and gives that number;
// `fields` are the command's own keys.
std::int64_t Controller::writeCommand(const std::string& command, const nlohmann::json& fields) {
  lastSeq_ = nextSequenceNumber(platform_.now(), lastSeq_);
  nlohmann::json file = fields;
  file["seq"] = lastSeq_;
  file["cmd"] = command;
  data_.writeAtomic("cmd.json", file);
  return lastSeq_;
}
