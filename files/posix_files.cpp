#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "files/files.h"

namespace files {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

// O_NOFOLLOW: a symbolic link planted at the path makes the write fail
// instead of redirecting it elsewhere. O_NONBLOCK: a FIFO planted there
// makes it fail too, where it would wait for a reader for ever.
bool writeNew(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes);
  return ::close(fd) == 0 && ok;
}

bool replaceFile(const std::string& source, const std::string& target) {
  return std::rename(source.c_str(), target.c_str()) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// The main thread would wait for ever on a FIFO without a writer (O_NONBLOCK
// opens it at once, to be refused), and fill memory from a device like
// /dev/zero.
bool readWhole(const std::string& path, std::string& bytes, size_t slack) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  size_t expected = info.st_size > 0 ? size_t(info.st_size) : 0;
  size_t used = 0;
  bytes.resize(expected + slack);
  for (;;) {
    if (used + slack == bytes.size()) bytes.resize(bytes.size() * 2);  // the file grew
    ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - slack - used);
    if (got <= 0) {
      ::close(fd);
      bytes.resize(used);
      return got == 0;
    }
    used += size_t(got);
  }
}

double modificationTime(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
#ifdef __APPLE__
  const timespec& modified = info.st_mtimespec;
#else
  const timespec& modified = info.st_mtim;
#endif
  return static_cast<double>(modified.tv_sec) + static_cast<double>(modified.tv_nsec) / 1e9;
}

}  // namespace files
