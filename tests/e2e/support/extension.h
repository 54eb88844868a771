#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace e2e {

// Plays the host extension's side of the data directory: reads what the
// helper writes there and writes, whole, what the extension would.
class Extension {
 public:
  explicit Extension(std::filesystem::path dataDir);

  // "helper.json": the helper's pid and hot key.
  std::optional<nlohmann::json> announcement() const;
  // The announcement, once the helper has written it; nothing at the timeout.
  std::optional<nlohmann::json> awaitAnnouncement(std::chrono::milliseconds timeout) const;
  std::optional<nlohmann::json> command() const;  // "cmd.json"
  std::optional<nlohmann::json> search() const;   // "search.json"
  // The command or search the predicate looks for, once the helper has
  // written it; nothing at the timeout.
  using Wanted = std::function<bool(const nlohmann::json&)>;
  std::optional<nlohmann::json> awaitCommand(const Wanted& wanted,
                                             std::chrono::milliseconds timeout) const;
  std::optional<nlohmann::json> awaitSearch(const Wanted& wanted,
                                            std::chrono::milliseconds timeout) const;

  void writeStatus(const nlohmann::json& status) const;
  void writeSounds(const nlohmann::json& sounds) const;
  void writeOnline(const nlohmann::json& online) const;

 private:
  std::optional<nlohmann::json> read(const char* name) const;
  std::optional<nlohmann::json> await(const char* name, const Wanted& wanted,
                                      std::chrono::milliseconds timeout) const;
  void write(const char* name, const nlohmann::json& value) const;

  std::filesystem::path dataDir_;
};

}  // namespace e2e
