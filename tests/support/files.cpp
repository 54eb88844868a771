#include "tests/support/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

#ifdef _WIN32
// Windows keeps times in 100 ns units since 1601. std::filesystem's times
// on mingw-w64 go through the C library's, to the second only, so the
// system's own calls read and set them.
using FileTime = std::int64_t;
constexpr FileTime kUnitsPerSecond = 10'000'000;
constexpr FileTime kUnitsFrom1601To1970 = 11'644'473'600 * kUnitsPerSecond;

std::optional<FileTime> modificationTime(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) return std::nullopt;
  return (FileTime(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
}

void setTime(const std::filesystem::path& path, FileTime time) {
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);  // a folder too
  const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
  const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &written);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!set) throw std::runtime_error("cannot set the time of " + path.string());
}

FileTime timeOf(double seconds) {
  return kUnitsFrom1601To1970 + std::llround(seconds * double(kUnitsPerSecond));
}

// One millisecond: see the POSIX side.
FileTime oneStepAfter(FileTime time) { return time + kUnitsPerSecond / 1000; }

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
