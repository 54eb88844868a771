#include "test_channel/test_command.h"

#include "text/number_text.h"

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

}  // namespace

std::optional<TestCommand> decodeTestCommand(const nlohmann::json& command) {
  auto verb = stringField(command, "do");
  if (!verb) return std::nullopt;
  TestCommand decoded;
  auto id = command.find("id");
  decoded.id = id != command.end() ? *id : nlohmann::json(0);
  decoded.verb = *verb;
  decoded.at = {numberOr(command, "x", 400), numberOr(command, "y", 600)};
  decoded.js = stringField(command, "js").value_or("");
  decoded.path = stringField(command, "path");
  return decoded;
}

std::string frameText(const platform::Rect& frame) {
  return "{{" + numberText(frame.origin.x) + ", " + numberText(frame.origin.y) + "}, {" +
         numberText(frame.size.width) + ", " + numberText(frame.size.height) + "}}";
}
