#include "test_channel/test_command.h"

#include <string_view>

namespace test_channel {

namespace {

double numberOr(const nlohmann::json& command, const char* key, double fallback) {
  auto found = command.find(key);
  return found != command.end() && found->is_number() ? found->get<double>() : fallback;
}

std::optional<std::string> stringField(const nlohmann::json& command, const char* key) {
  auto found = command.find(key);
  if (found == command.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<Verb> decodeVerb(std::string_view verb, const nlohmann::json& command) {
  if (verb == "show") return Show{{numberOr(command, "x", 400), numberOr(command, "y", 600)}};
  if (verb == "hide") return Hide{};
  if (verb == "toggle") return Toggle{};
  if (verb == "state") return State{};
  if (verb == "eval") return Eval{stringField(command, "js").value_or("")};
  if (verb == "snap") return Snap{stringField(command, "path")};
  if (verb == "errors") return Errors{};
  return std::nullopt;
}

}  // namespace

std::optional<Command> decode(const nlohmann::json& command) {
  if (!command.is_object()) return std::nullopt;
  auto verbName = stringField(command, "do");
  if (!verbName) return std::nullopt;
  auto verb = decodeVerb(*verbName, command);
  if (!verb) return std::nullopt;
  auto id = command.find("id");
  // A copy, not a move: GCC 12 warns of a moved-from variant it thinks may be
  // uninitialised. The verb is small (an eval's script at most).
  return Command{id != command.end() ? *id : nlohmann::json(0), *verb};
}

}  // namespace test_channel
