#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "files/files.h"
#include "text/windows_text.h"

namespace files {

namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (isOpen()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now, where the caller needs to know that it worked.
  bool close() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// A file on a disk that is neither a folder nor a reparse point (a symbolic
// link or a junction, opened as itself). Devices such as NUL and pipes are
// not disk files.
bool isPlainDiskFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Windows counts in 100 ns units since 1601; 1970 began 11644473600 s later.
double secondsSince1970(FILETIME time) {
  constexpr std::int64_t kUnitsPerSecond = 10'000'000;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  std::int64_t units = (std::int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<double>(units / kUnitsPerSecond - kSecondsFrom1601To1970) +
         static_cast<double>(units % kUnitsPerSecond) / kUnitsPerSecond;
}

bool isHeldByAnother(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

}  // namespace

// Opened without following a reparse point and without emptying anything
// first: the file is checked, then emptied, so a link planted at the path is
// refused rather than written through or replaced. A named pipe is never
// waited on: opening one that is busy fails at once.
bool writeNew(const std::string& path, std::string_view bytes) {
  auto wide = text::widePath(path);
  if (!wide) return false;
  Handle file(CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.isOpen() || !isPlainDiskFile(file.get()) || !SetEndOfFile(file.get())) return false;
  bool ok = writeAll(file.get(), bytes);
  return file.close() && ok;
}

// A reader that opened the target without sharing its deletion (a virus
// scanner, an indexer, a reader other than the extension's) makes the
// replacement fail for as long as it holds the file, which such readers do
// for milliseconds. A few tries over a quarter of a second ride that out;
// more would stall the main thread, which writes. The caller's next write
// makes up for one that still failed.
bool replaceFile(const std::string& source, const std::string& target) {
  auto wideSource = text::widePath(source);
  auto wideTarget = text::widePath(target);
  if (!wideSource || !wideTarget) return false;
  constexpr int kTries = 25;
  constexpr auto kPause = std::chrono::milliseconds(10);
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(wideSource->c_str(), wideTarget->c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    if (attempt == kTries || !isHeldByAnother(GetLastError())) return false;
    std::this_thread::sleep_for(kPause);
  }
}

bool removeFile(const std::string& path) {
  auto wide = text::widePath(path);
  return wide && DeleteFileW(wide->c_str());
}

// Shared for reading, writing and deletion, so that this read never stops
// the extension from replacing the file meanwhile.
bool readWhole(const std::string& path, std::string& bytes, size_t slack) {
  auto wide = text::widePath(path);
  if (!wide) return false;
  Handle file(CreateFileW(wide->c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen() || !isPlainDiskFile(file.get())) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return false;
  size_t used = 0;
  bytes.resize(static_cast<size_t>(size.QuadPart) + slack);
  for (;;) {
    if (used + slack == bytes.size()) bytes.resize(bytes.size() * 2);  // the file grew
    size_t room = bytes.size() - slack - used;
    DWORD chunk = room > MAXDWORD ? MAXDWORD : static_cast<DWORD>(room);
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + used, chunk, &got, nullptr)) {
      bytes.resize(used);
      return false;
    }
    if (got == 0) {
      bytes.resize(used);
      return true;
    }
    used += got;
  }
}

// The last write time as the file system keeps it: to 100 ns on NTFS, to
// 2 s on FAT. Not followed through a reparse point, as lstat() on POSIX.
double modificationTime(const std::string& path) {
  auto wide = text::widePath(path);
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!wide || !GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &info)) return 0;
  return secondsSince1970(info.ftLastWriteTime);
}

}  // namespace files
