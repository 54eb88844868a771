#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Joins a directory and a name with exactly one "/" between them; an empty
// directory leaves the name alone.
std::string appendPathComponent(std::string_view directory, std::string_view name);

// The exchange directory shared with the extension. Every file is named by
// its bare name; no failure is ever reported: a failed write leaves the file
// as it was, a failed read gives nothing, a missing file has stamp 0.
class DataDir {
 public:
  explicit DataDir(std::string directory) : directory_(std::move(directory)) {}

  std::string dataPath(std::string_view name) const;
  // Replaces the file with the compact JSON text of `value`, through a
  // temporary file renamed into place, so a reader never sees half of it.
  void writeAtomic(std::string_view name, const nlohmann::json& value) const;
  // The file's JSON object; nothing when it is missing, unreadable, not
  // JSON, or holds anything but an object.
  std::optional<nlohmann::json> readJSON(std::string_view name) const;
  // Modification time in seconds since 1970 with its fraction; 0 when the
  // file is missing.
  double mtime(std::string_view name) const;
  // The whole file as bytes, into a buffer kept by the caller, which keeps
  // its memory between reads. At least kReadSlack initialised bytes stay
  // allocated past the end, so that SIMD parsers may read ahead. False when
  // the file cannot be read.
  bool readInto(std::string_view name, std::string& bytes) const;

  static constexpr size_t kReadSlack = 64;

 private:
  std::string directory_;
};

// Writes bytes to a path directly (no temporary file); false on failure.
bool writeFile(const std::string& path, std::string_view bytes);
