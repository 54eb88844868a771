#include "platform/linux/linux_script_result.h"

#include <optional>

namespace platform::linux_script_result {

namespace {

std::optional<std::string> takeText(char* text) {
  if (!text) return std::nullopt;
  std::string result(text);
  g_free(text);
  return result;
}

}  // namespace

EvalResult evalResultOf(JSCValue* value, const GError* error) {
  if (error) return {std::nullopt, std::string(error->message)};
  if (!value || jsc_value_is_undefined(value)) return {};
  if (jsc_value_is_string(value) || jsc_value_is_number(value))
    return {takeText(jsc_value_to_string(value)), std::nullopt};
  return {takeText(jsc_value_to_json(value, 0)), std::nullopt};
}

std::string messageBodyJson(JSCValue* body) {
  return body ? takeText(jsc_value_to_json(body, 0)).value_or("") : "";
}

}  // namespace platform::linux_script_result
