#include "test_channel/test_reply.h"

#include <optional>

#include "text/number_text.h"

namespace test_channel {

namespace {

nlohmann::json textOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace

nlohmann::json shownReply(const nlohmann::json& id, bool visible, bool key) {
  return {{"id", id}, {"visible", visible}, {"key", key}};
}

nlohmann::json visibilityReply(const nlohmann::json& id, bool visible) {
  return {{"id", id}, {"visible", visible}};
}

nlohmann::json stateReply(const nlohmann::json& id, bool visible, bool key, bool hotKey,
                          const platform::Rect& frame) {
  return {{"id", id},
          {"visible", visible},
          {"key", key},
          {"hotkey", hotKey},
          {"frame", frameText(frame)}};
}

nlohmann::json evalReply(const nlohmann::json& id, const platform::EvalResult& result) {
  return {{"id", id}, {"result", textOrNull(result.result)}, {"error", textOrNull(result.error)}};
}

nlohmann::json snapReply(const nlohmann::json& id) { return {{"id", id}, {"done", true}}; }

nlohmann::json errorsReply(const nlohmann::json& id, const PageErrors& errors) {
  nlohmann::json reply = errors.replyFields();
  reply["id"] = id;
  return reply;
}

std::string frameText(const platform::Rect& frame) {
  return "{{" + numberText(frame.origin.x) + ", " + numberText(frame.origin.y) + "}, {" +
         numberText(frame.size.width) + ", " + numberText(frame.size.height) + "}}";
}

}  // namespace test_channel
