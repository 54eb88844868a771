#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/geometry.h"

// One command of the test channel, with its defaults filled in.
struct TestCommand {
  nlohmann::json id;  // copied into the reply unchanged; 0 when missing
  std::string verb;
  platform::Point at{400, 600};  // "show"
  std::string js;                // "eval"
  std::optional<std::string> path;  // "snap": nothing means the data directory's "snap.png"
};

// Nothing when the command has no string "do": such a command gets no reply.
std::optional<TestCommand> decodeTestCommand(const nlohmann::json& command);

// A frame as text in the form {{x, y}, {width, height}}.
std::string frameText(const platform::Rect& frame);
