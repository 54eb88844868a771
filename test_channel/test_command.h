#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/geometry.h"

// The commands of the test channel, decoded with their defaults filled in.
namespace test_channel {

struct Show {
  platform::Point at{400, 600};
};
struct Hide {};
struct Toggle {};
struct State {};
struct Eval {
  std::string js;
};
struct Snap {
  std::optional<std::string> path;  // nothing: the data directory's "snap.png"
};
struct Errors {};

using Verb = std::variant<Show, Hide, Toggle, State, Eval, Snap, Errors>;

struct Command {
  nlohmann::json id;  // copied into the reply unchanged; 0 when missing
  Verb verb;
};

// Nothing when the command has no string "do", or names no known verb: such
// a command gets no reply.
std::optional<Command> decode(const nlohmann::json& command);

}  // namespace test_channel
