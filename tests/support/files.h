#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The files of a test: what it writes for the helper to read, and reads of
// what the helper wrote. Failures throw std::runtime_error or
// std::system_error; GoogleTest fails the test at that, a fuzz target stops.
//
// One rule for modification times: every write moves the file's time past
// the one it had, even two writes within one tick of the file system's
// clock (which may be coarser than a millisecond), because the helper tells
// a changed "sounds.json", "online.json" or "test.json" by that time alone.
// A test about that rule itself states each time it needs explicitly.

// Replaces the file whole through a temporary name and a rename, so a
// reader sees the old content or the new, never a mixture.
void writeFileWhole(const std::filesystem::path& path, std::string_view content);
// The same, then gives the file the modification time `seconds` since 1970.
void writeFileWhole(const std::filesystem::path& path, std::string_view content, double seconds);
void setModificationTime(const std::filesystem::path& path, double seconds);

// Writes the file in place, as a careless writer does: a reader may catch
// it half-written. appendToFile() then adds the rest.
void writeFileInPlace(const std::filesystem::path& path, std::string_view content);
void appendToFile(const std::filesystem::path& path, std::string_view content);

// The file's bytes; empty when it is missing or unreadable (fileExists()
// tells those apart).
std::string readTextFile(const std::filesystem::path& path);
// The file's JSON value; nothing when it is missing, unreadable or not JSON.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path);

// The path as the helper takes one: UTF-8 text on every system (where
// path::string() gives Windows' ANSI code page instead).
std::string utf8(const std::filesystem::path& path);

// Whether there is a file (or a link, even a dangling one) at the path.
bool fileExists(const std::filesystem::path& path);
