#include "tests/e2e/support/extension.h"

#include <utility>

#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"

namespace e2e {

Extension::Extension(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

std::optional<nlohmann::json> Extension::announcement() const { return read("helper.json"); }

std::optional<nlohmann::json> Extension::awaitAnnouncement(
    std::chrono::milliseconds timeout) const {
  std::optional<nlohmann::json> found;
  waitUntil([&] { return (found = announcement()).has_value(); }, timeout);
  return found;
}

std::optional<nlohmann::json> Extension::command() const { return read("cmd.json"); }

std::optional<nlohmann::json> Extension::search() const { return read("search.json"); }

std::optional<nlohmann::json> Extension::awaitCommand(const Wanted& wanted,
                                                      std::chrono::milliseconds timeout) const {
  return await("cmd.json", wanted, timeout);
}

std::optional<nlohmann::json> Extension::awaitSearch(const Wanted& wanted,
                                                     std::chrono::milliseconds timeout) const {
  return await("search.json", wanted, timeout);
}

void Extension::writeStatus(const nlohmann::json& status) const { write("status.json", status); }

void Extension::writeSounds(const nlohmann::json& sounds) const { write("sounds.json", sounds); }

void Extension::writeOnline(const nlohmann::json& online) const { write("online.json", online); }

std::optional<nlohmann::json> Extension::read(const char* name) const {
  return readJsonFile(dataDir_ / name);
}

std::optional<nlohmann::json> Extension::await(const char* name, const Wanted& wanted,
                                               std::chrono::milliseconds timeout) const {
  std::optional<nlohmann::json> found;
  waitUntil([&] { return (found = read(name)) && wanted(*found); }, timeout);
  if (found && !wanted(*found)) return std::nullopt;
  return found;
}

void Extension::write(const char* name, const nlohmann::json& value) const {
  writeFileWhole(dataDir_ / name, value.dump());
}

}  // namespace e2e
