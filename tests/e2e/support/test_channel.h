#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/e2e/support/timeouts.h"

namespace e2e {

// Drives a helper started with "--test": writes one command at a time into
// "test.json" and waits for the reply in "test-out.json" that carries the
// command's id. Each call gives the reply, or nothing at the timeout.
class TestChannel {
 public:
  explicit TestChannel(std::filesystem::path dataDir,
                       std::chrono::milliseconds replyTimeout = kReplyTimeout);

  // Sends the command as given, with a fresh "id" put in.
  std::optional<nlohmann::json> send(nlohmann::json command);
  // Writes the text, whole, as the command, and waits for the reply that
  // carries `id`: for commands with ids of every kind, or none, or no JSON.
  std::optional<nlohmann::json> sendText(const std::string& text, const nlohmann::json& id);
  // The reply that carries `id`, once it is in "test-out.json".
  std::optional<nlohmann::json> awaitReply(const nlohmann::json& id) const;
  // Success when the helper reads the text as a command and writes no
  // reply to it: the reply to a "state" sent once the helper has read the
  // text must be the only one written meanwhile.
  ::testing::AssertionResult sendUnanswered(const std::string& text);

  std::optional<nlohmann::json> show(double x, double y);
  std::optional<nlohmann::json> hide();
  std::optional<nlohmann::json> toggle();
  std::optional<nlohmann::json> state();
  std::optional<nlohmann::json> eval(const std::string& js);
  // Without a path the helper writes "snap.png" into the data directory.
  std::optional<nlohmann::json> snap(std::optional<std::filesystem::path> path = std::nullopt);

 private:
  std::filesystem::path dataDir_;
  std::chrono::milliseconds replyTimeout_;
};

}  // namespace e2e
