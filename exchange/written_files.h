#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What each file the helper writes for the extension holds (their names are
// in file_names.h). The extension reads these keys: a change here is a
// change of the protocol.

// "helper.json": the helper's process and the hot key it listens for.
nlohmann::json announcement(std::int64_t pid, std::uint32_t keyCode, std::uint32_t keyMods);

// "cmd.json": a sound marked as a favourite, or no longer.
nlohmann::json favCommand(std::int64_t seq, const std::string& id, bool on);

// "cmd.json": an "add" or "replace" of a sound, answered in "status.json".
nlohmann::json soundCommand(std::int64_t seq, const std::string& command, const std::string& id);

// "search.json": `rid` is a number, or null.
nlohmann::json searchRequest(const nlohmann::json& rid, const std::string& query,
                             const std::vector<std::string>& sources);
