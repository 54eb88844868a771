#include "process/file_arrival.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {

FileArrivals::FileArrivals(const std::filesystem::path& directory)
    : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
  if (fd_ < 0 || inotify_add_watch(fd_, directory.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    throw std::runtime_error("cannot watch " + directory.string());
  }
}

FileArrivals::~FileArrivals() { ::close(fd_); }

std::optional<Clock::time_point> FileArrivals::await(const std::string& name,
                                                     std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!arrived_.contains(name) && Clock::now() < deadline) readEvents(deadline);
  auto found = arrived_.find(name);
  if (found == arrived_.end()) return std::nullopt;
  return found->second;
}

void FileArrivals::forget(const std::string& name) { arrived_.erase(name); }

// Stamps each event as it is read: the reader wakes the moment one comes.
void FileArrivals::readEvents(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd ready{fd_, POLLIN, 0};
  if (::poll(&ready, 1, int(std::max<std::int64_t>(left.count(), 0) + 1)) <= 0) return;
  const auto now = Clock::now();
  alignas(inotify_event) char buffer[4096];
  ssize_t length = ::read(fd_, buffer, sizeof buffer);
  for (ssize_t at = 0; at < length;) {
    auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    if (event->len > 0) arrived_.try_emplace(event->name, now);
    at += ssize_t(sizeof(inotify_event) + event->len);
  }
}

}  // namespace bench
