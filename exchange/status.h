#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// How long an "add" or "replace" awaits its answer, from the writing of the
// command: an answer that comes later is ignored.
inline constexpr double kAnswerWaitSeconds = 60;

// The extension's answer to an awaited command.
struct StatusAnswer {
  bool failed = false;
  std::string message;  // the text to show when it failed
};

// The answer in "status.json" when it is for `awaitedSeq`; nothing when it
// is for another command or not an answer at all.
std::optional<StatusAnswer> matchStatus(const std::optional<nlohmann::json>& status,
                                        std::int64_t awaitedSeq);
