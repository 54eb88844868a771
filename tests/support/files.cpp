#include "tests/support/files.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

#ifdef _WIN32
// Windows keeps times to 100 ns, which std::filesystem reads and sets
// whole; a link's own time is never set (no test makes links there).
using FileTime = std::filesystem::file_time_type;

std::optional<FileTime> modificationTime(const std::filesystem::path& path) {
  std::error_code error;
  const FileTime time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

void setTime(const std::filesystem::path& path, FileTime time) {
  std::filesystem::last_write_time(path, time);
}

FileTime timeOf(double seconds) {
  const std::chrono::sys_time<std::chrono::nanoseconds> since1970{
      std::chrono::nanoseconds(std::llround(seconds * 1e9))};
  return std::chrono::file_clock::from_sys(since1970);
}

// One millisecond: see the POSIX side.
FileTime oneStepAfter(FileTime time) { return time + std::chrono::milliseconds(1); }

void moveModificationTimePast(const std::filesystem::path& path, FileTime previous) {
  const auto current = modificationTime(path);
  if (!current || *current > previous) return;
  setTime(path, oneStepAfter(previous));
}
#else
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
#endif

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
#ifdef _WIN32
  setTime(path, timeOf(seconds));
#else
  const double whole = std::floor(seconds);
  // A link's own time: a test of how links are read sets the two apart.
  setTime(path, {static_cast<time_t>(whole), std::lround((seconds - whole) * 1e9)},
          AT_SYMLINK_NOFOLLOW);
#endif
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

std::string utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool fileExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
