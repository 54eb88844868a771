#include "tests/e2e/support/directory_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace e2e {

DirectoryWatch::DirectoryWatch(const std::filesystem::path& directory)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "inotify_init1");
  if (inotify_add_watch(fd_, directory.c_str(), IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MOVED_TO) <
      0) {
    const int error = errno;
    close(fd_);
    throw std::system_error(error, std::generic_category(),
                            "inotify_add_watch " + directory.string());
  }
}

DirectoryWatch::~DirectoryWatch() { close(fd_); }

bool DirectoryWatch::readSinceWritten(const std::string& name) {
  collect();
  for (auto event = events_.rbegin(); event != events_.rend(); ++event) {
    if (event->name != name) continue;
    return event->kind == Kind::read;
  }
  return false;
}

int DirectoryWatch::writes(const std::string& name) {
  collect();
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& event) {
    return event.name == name && event.kind == Kind::written;
  }));
}

void DirectoryWatch::collect() {
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) return;  // nothing more for now
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      if (event->len > 0) {
        events_.push_back(
            {event->name, (event->mask & IN_CLOSE_NOWRITE) != 0 ? Kind::read : Kind::written});
      }
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace e2e
