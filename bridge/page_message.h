#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The messages the page posts, decoded with their defaults filled in.
namespace page {

struct Close {};
struct Height {
  double h = 0;
};
struct Drag {};
struct Fav {
  std::string id;
  bool on = true;
};
struct Search {
  nlohmann::json rid;  // a number, or null
  std::string q;
  std::vector<std::string> srcs;
};
// "add" or "replace": a command whose answer is awaited.
struct SoundCommand {
  std::string cmd;
  std::string id;
};

// An error the page did not catch, as the script of error_report.h reports
// it; only test mode keeps it.
struct Uncaught {
  std::string kind;  // "error" or "rejection"
  std::string message;
  std::string source;
  double line = 0;
  double column = 0;
};

using Message = std::variant<Close, Height, Drag, Fav, Search, SoundCommand, Uncaught>;

// Nothing for a body that is not an object, has no string "type", names no
// known message, or is a "height" without a numeric "h".
std::optional<Message> decode(const nlohmann::json& body);

}  // namespace page
