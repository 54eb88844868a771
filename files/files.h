#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The few file operations the exchange needs, one implementation per system
// (posix_files.cpp, windows_files.cpp). Paths are UTF-8; "/" separates
// folders on every system. No call reports why it failed, and none waits:
// not on a pipe or a device planted at a path, and on Windows only briefly
// on another process's hold of a file (replaceFile()).
namespace files {

// Creates the file or empties it, then writes the bytes. Refuses a path
// that is a symbolic link (on Windows any reparse point), so that a link
// planted there cannot redirect the write, and anything but a regular file.
bool writeNew(const std::string& path, std::string_view bytes);

// Puts `source` in the place of `target` in one step: a reader of `target`
// sees the old file or the new one, never a mixture. False leaves both as
// they were.
bool replaceFile(const std::string& source, const std::string& target);

bool removeFile(const std::string& path);

// The whole file into `bytes`, which the caller keeps so its memory serves
// the next read. At least `slack` initialised bytes stay allocated past the
// end. Only a regular file counts, a link to one included: false for a
// directory, a device, a pipe, or a missing or unreadable file.
bool readWhole(const std::string& path, std::string& bytes, std::size_t slack);

// The time the file (a link by itself, not its target) was last written, in
// seconds since 1970 with their fraction; 0 when there is nothing there.
double modificationTime(const std::string& path);

}  // namespace files
