// Page message bodies as the web view hands them over: JSON text of any
// shape, or none. Decoding never fails; then the controller's handlers run
// on them, and whatever arrives, the panel's height stays within its bounds
// and every command and search lands in its file whole and as decoded.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "bridge/page_message.h"
#include "exchange/exchange_files.h"
#include "exchange/written_files.h"
#include "fuzz/support/controller_rig.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_files.h"

namespace {

ControllerRig& loaded() {
  static ControllerRig controller;
  return controller;
}

std::optional<nlohmann::json> readDataFile(const char* name) {
  return DataDir(scratchDir()).readJSON(name);
}

void requireCommandFile(const std::string& cmd, const std::string& id, std::int64_t seq) {
  auto file = readDataFile("cmd.json");
  require(file && file->value("cmd", "") == cmd && file->value("id", "") == id &&
              file->value("seq", std::int64_t{-1}) == seq,
          "cmd.json holds the command just written");
}

// What each decoded message must have left behind.
void requireEffects(const page::Message& message, const ControllerState& state) {
  if (auto* command = std::get_if<page::SoundCommand>(&message)) {
    requireCommandFile(command->cmd, command->id, state.lastSeq);
    // Number 0 means that nothing is awaited.
    require(state.awaited.value_or(AwaitedCommand{}).seq == state.lastSeq,
            "an add or replace awaits its answer");
  } else if (auto* fav = std::get_if<page::Fav>(&message)) {
    requireCommandFile("fav", fav->id, state.lastSeq);
    require(readDataFile("cmd.json")->value("on", !fav->on) == fav->on, "fav carries its on");
  } else if (auto* search = std::get_if<page::Search>(&message)) {
    require(readDataFile("search.json") == searchRequest(search->rid, search->q, search->srcs),
            "search.json holds the search just written");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  const auto message = page::decode(body);
  if (!body.is_object() || !body.contains("type") || !body["type"].is_string()) {
    require(!message, "only an object with a string type is a message");
  }

  auto& loadedController = loaded();
  Controller& controller = *loadedController.controller;
  controller.didReceiveScriptMessage(text);
  const auto state = controller.state();
  require(state.height >= 60 && state.height <= 560, "the height stays in 60...560");
  if (message) requireEffects(*message, state);

  loadedController.takeScripts();
  // Lets the blocks that showing and hiding queue run, and the ticks look.
  loadedController.fake.advance(0.2);
  return 0;
}
