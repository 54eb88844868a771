#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace e2e {

// Replaces the file whole through a temporary name and a rename, so a
// reader sees the old content or the new, never a mixture. The file's
// modification time always moves forward, even for two writes within one
// tick of the file system's clock: the helper notices changes by that
// time alone.
void writeFileWhole(const std::filesystem::path& path, std::string_view content);

// Writes the file in place, as a careless writer does: a reader may catch
// it half-written. appendToFile() then adds the rest, and moves the
// modification time forward as writeFileWhole() does.
void writeFileInPlace(const std::filesystem::path& path, std::string_view content);
void appendToFile(const std::filesystem::path& path, std::string_view content);

// The file's JSON value; nothing when it is missing, unreadable or not JSON.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path);

// The file's bytes; empty when it is missing or unreadable.
std::string readTextFile(const std::filesystem::path& path);

bool fileExists(const std::filesystem::path& path);

}  // namespace e2e
