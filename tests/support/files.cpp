#include "tests/support/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

std::optional<timespec> modificationTime(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
#ifdef __APPLE__
  return info.st_mtimespec;
#else
  return info.st_mtim;
#endif
}

bool isAfter(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// One millisecond: well above the resolution of a time read as a double
// number of seconds since 1970, so the helper sees the two times differ.
timespec oneStepAfter(timespec time) {
  time.tv_nsec += 1'000'000;
  if (time.tv_nsec >= 1'000'000'000) {
    time.tv_nsec -= 1'000'000'000;
    ++time.tv_sec;
  }
  return time;
}

void setTime(const std::filesystem::path& path, const timespec& time, int flags) {
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  if (::utimensat(AT_FDCWD, path.c_str(), times, flags) != 0) {
    throw std::system_error(errno, std::generic_category(), "utimensat " + path.string());
  }
}

void moveModificationTimePast(const std::filesystem::path& path, const timespec& previous) {
  const auto current = modificationTime(path);
  if (!current || isAfter(*current, previous)) return;
  setTime(path, oneStepAfter(previous), 0);
}

void writeWithMode(const std::filesystem::path& path, std::string_view content,
                   std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void writeFileWhole(const std::filesystem::path& path, std::string_view content) {
  const auto previous = modificationTime(path);
  const std::filesystem::path temporary = path.string() + ".tmp";
  writeFileInPlace(temporary, content);
  std::filesystem::rename(temporary, path);
  if (previous) moveModificationTimePast(path, *previous);
}

void writeFileWhole(const std::filesystem::path& path, std::string_view content, double seconds) {
  writeFileWhole(path, content);
  setModificationTime(path, seconds);
}

void setModificationTime(const std::filesystem::path& path, double seconds) {
  const double whole = std::floor(seconds);
  // A link's own time: a test of how links are read sets the two apart.
  setTime(path, {static_cast<time_t>(whole), std::lround((seconds - whole) * 1e9)},
          AT_SYMLINK_NOFOLLOW);
}

void writeFileInPlace(const std::filesystem::path& path, std::string_view content) {
  writeWithMode(path, content, std::ios::trunc);
}

void appendToFile(const std::filesystem::path& path, std::string_view content) {
  const auto previous = modificationTime(path);
  writeWithMode(path, content, std::ios::app);
  if (previous) moveModificationTimePast(path, *previous);
}

std::string readTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path) {
  if (!fileExists(path)) return std::nullopt;
  auto value = nlohmann::json::parse(readTextFile(path), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

bool fileExists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}
