#include "bridge/js_string.h"

#include <nlohmann/json.hpp>

std::string jsString(std::string_view text) {
  try {
    return nlohmann::json(text).dump();
  } catch (const nlohmann::json::exception&) {
    return "\"\"";
  }
}
