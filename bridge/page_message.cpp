#include "bridge/page_message.h"

#include <functional>
#include <map>

namespace page {
namespace {

std::string stringField(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only an array made of strings alone counts.
std::vector<std::string> stringsField(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_array()) return {};
  std::vector<std::string> strings;
  for (const auto& element : *found) {
    if (!element.is_string()) return {};
    strings.push_back(element.get<std::string>());
  }
  return strings;
}

std::optional<Message> decodeHeight(const nlohmann::json& body) {
  auto h = body.find("h");
  if (h == body.end() || !h->is_number()) return std::nullopt;
  return Height{h->get<double>()};
}

std::optional<Message> decodeFav(const nlohmann::json& body) {
  auto on = body.find("on");
  return Fav{stringField(body, "id"),
             on != body.end() && on->is_boolean() ? on->get<bool>() : true};
}

std::optional<Message> decodeSearch(const nlohmann::json& body) {
  auto rid = body.find("rid");
  return Search{rid != body.end() && rid->is_number() ? *rid : nlohmann::json(),
                stringField(body, "q"), stringsField(body, "srcs")};
}

double numberField(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  return found != body.end() && found->is_number() ? found->get<double>() : 0;
}

std::optional<Message> decodeUncaught(const nlohmann::json& body) {
  return Uncaught{stringField(body, "kind"), stringField(body, "message"),
                  stringField(body, "source"), numberField(body, "line"),
                  numberField(body, "column")};
}

using Decoder = std::function<std::optional<Message>(const nlohmann::json&)>;

const std::map<std::string, Decoder, std::less<>>& decoders() {
  static const std::map<std::string, Decoder, std::less<>> table{
      {"close", [](const nlohmann::json&) -> std::optional<Message> { return Close{}; }},
      {"height", decodeHeight},
      {"drag", [](const nlohmann::json&) -> std::optional<Message> { return Drag{}; }},
      {"fav", decodeFav},
      {"search", decodeSearch},
      {"add",
       [](const nlohmann::json& body) -> std::optional<Message> {
         return SoundCommand{"add", stringField(body, "id")};
       }},
      {"replace",
       [](const nlohmann::json& body) -> std::optional<Message> {
         return SoundCommand{"replace", stringField(body, "id")};
       }},
      {"uncaught", decodeUncaught},
  };
  return table;
}

}  // namespace

std::optional<Message> decode(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  auto type = body.find("type");
  if (type == body.end() || !type->is_string()) return std::nullopt;
  auto decoder = decoders().find(type->get_ref<const std::string&>());
  if (decoder == decoders().end()) return std::nullopt;
  return decoder->second(body);
}

}  // namespace page
