#include "exchange/exchange_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

std::string appendPathComponent(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// O_NOFOLLOW: a symbolic link planted at the path makes the write fail
// instead of redirecting it elsewhere. O_NONBLOCK: a FIFO planted there
// makes it fail too, where it would wait for a reader for ever.
bool writeNoFollow(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes);
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool writeFile(const std::string& path, std::string_view bytes) {
  return writeNoFollow(path, bytes);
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
  if (!writeNoFollow(temporary, text)) {
    ::unlink(temporary.c_str());  // never leave a partial file behind
    return;
  }
  std::rename(temporary.c_str(), target.c_str());
}

// Only a regular file counts, a symbolic link to one included: the main
// thread would wait for ever on a FIFO without a writer (O_NONBLOCK opens
// it at once, to be refused), and fill memory from a device like /dev/zero.
bool DataDir::readInto(std::string_view name, std::string& bytes) const {
  int fd = ::open(dataPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  size_t expected = info.st_size > 0 ? size_t(info.st_size) : 0;
  size_t used = 0;
  bytes.resize(expected + kReadSlack);
  for (;;) {
    if (used + kReadSlack == bytes.size()) bytes.resize(bytes.size() * 2);  // the file grew
    ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - kReadSlack - used);
    if (got <= 0) {
      ::close(fd);
      bytes.resize(used);
      return got == 0;
    }
    used += size_t(got);
  }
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
  struct stat info {};
  if (::lstat(dataPath(name).c_str(), &info) != 0) return 0;
#ifdef __APPLE__
  const timespec& modified = info.st_mtimespec;
#else
  const timespec& modified = info.st_mtim;
#endif
  return static_cast<double>(modified.tv_sec) + static_cast<double>(modified.tv_nsec) / 1e9;
}
