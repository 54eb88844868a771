#include "exchange/exchange_files.h"

#include "files/files.h"

std::string appendPathComponent(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool writeFile(const std::string& path, std::string_view bytes) {
  return files::writeNew(path, bytes);
}

std::string DataDir::dataPath(std::string_view name) const {
  return appendPathComponent(directory_, name);
}

void DataDir::writeAtomic(std::string_view name, const nlohmann::json& value) const {
  std::string text;
  try {
    text = value.dump();
  } catch (const nlohmann::json::exception&) {
    return;  // not serialisable (text that is not UTF-8): nothing is written
  }
  std::string target = dataPath(name);
  std::string temporary = target + ".tmp";
  // Never leave a partial or stray file behind.
  if (!files::writeNew(temporary, text) || !files::replaceFile(temporary, target)) {
    files::removeFile(temporary);
  }
}

bool DataDir::readInto(std::string_view name, std::string& bytes) const {
  return files::readWhole(dataPath(name), bytes, kReadSlack);
}

std::optional<nlohmann::json> DataDir::readJSON(std::string_view name) const {
  std::string bytes;
  // The parser takes a NUL byte for the end of its input and would accept
  // an object followed by garbage; no JSON text holds a raw NUL.
  if (!readInto(name, bytes) || bytes.find('\0') != std::string::npos) return std::nullopt;
  auto value = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (!value.is_object()) return std::nullopt;
  return value;
}

double DataDir::mtime(std::string_view name) const {
  return files::modificationTime(dataPath(name));
}
