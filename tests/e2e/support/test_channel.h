#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e {

// Drives a helper started with "--test": writes one command at a time into
// "test.json" and waits for the reply in "test-out.json" that carries the
// command's id. Each call gives the reply, or nothing at the timeout.
class TestChannel {
 public:
  explicit TestChannel(std::filesystem::path dataDir,
                       std::chrono::milliseconds replyTimeout = std::chrono::seconds(5));

  // Sends the command as given, with a fresh "id" put in.
  std::optional<nlohmann::json> send(nlohmann::json command);

  std::optional<nlohmann::json> show(double x, double y);
  std::optional<nlohmann::json> hide();
  std::optional<nlohmann::json> toggle();
  std::optional<nlohmann::json> state();
  std::optional<nlohmann::json> eval(const std::string& js);
  // Without a path the helper writes "snap.png" into the data directory.
  std::optional<nlohmann::json> snap(std::optional<std::filesystem::path> path = std::nullopt);

 private:
  std::optional<nlohmann::json> awaitReply(const nlohmann::json& id) const;

  std::filesystem::path dataDir_;
  std::chrono::milliseconds replyTimeout_;
};

}  // namespace e2e
