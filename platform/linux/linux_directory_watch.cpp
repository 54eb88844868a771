#include "platform/linux/linux_directory_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/linux/linux_file_systems.h"

namespace platform::linux_directory_watch {

namespace {

// Whatever may change a file's stamp or bring in a file under a name:
// written and closed, written in place, touched, created, renamed in or
// out, removed. The directory's own end is reported as IN_IGNORED and the
// two below.
constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                   IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;
// After these the watch says nothing more about the directory at that path.
constexpr std::uint32_t kWatchEnded = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
// How often a thread asleep on inotify checks that the path still names the
// directory it watches.
constexpr auto kIdentityCheck = std::chrono::seconds(2);

std::optional<std::pair<dev_t, ino_t>> identityOf(const std::string& directory) {
  struct stat status {};
  if (::stat(directory.c_str(), &status) != 0) return std::nullopt;
  return std::pair{status.st_dev, status.st_ino};
}

// An inotify descriptor watching the directory; -1 where the directory's
// file system may change unseen or inotify refuses (no such directory, the
// user's limit of instances or watches reached).
int openNotifications(const std::string& directory) {
  if (!linux_file_systems::reportsEveryChange(linux_file_systems::typeOf(directory))) return -1;
  int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify < 0) return -1;
  if (::inotify_add_watch(inotify, directory.c_str(), kChanges) < 0) {
    ::close(inotify);
    return -1;
  }
  return inotify;
}

std::chrono::steady_clock::duration seconds(double count) {
  return std::chrono::ceil<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(count));
}

}  // namespace

DirectoryWatch::DirectoryWatch(const std::string& directory, double seconds,
                               std::function<std::optional<double>()> look)
    : directory_(directory),
      interval_(std::max(linux_directory_watch::seconds(seconds),
                         Clock::duration(std::chrono::milliseconds(1)))),
      look_(std::move(look)),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  // Without a way to be woken, the thread only polls, and sees its end at
  // the next beat.
  if (wakeFd_ >= 0) {
    watched_ = identityOf(directory);
    if (watched_) inotify_ = openNotifications(directory);
  }
  notified_ = inotify_ >= 0;
  thread_ = std::thread([this] { run(); });
}

DirectoryWatch::~DirectoryWatch() {
  stopping_ = true;
  lookAtNextBeat();
  thread_.join();
  if (inotify_ >= 0) ::close(inotify_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void DirectoryWatch::lookAtNextBeat() {
  if (wakeFd_ < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

// Looks at the beat after the system reports a change or a look is asked
// for, when the time the last look named has come, and, while polling, at
// every beat. A change is thus acted on when polling would have seen it, no
// sooner: the branches' rules and their races with the rest of the main
// loop (a web process's end noticed, for one) stay as they were. Beats keep
// to their schedule: a late one drops the beats it missed, and those slept
// through are missed ones.
void DirectoryWatch::run() {
  auto beat = Clock::now() + interval_;
  bool lookAtBeat = false;
  std::optional<Clock::time_point> deadline;
  auto identityCheck = Clock::now() + kIdentityCheck;
  for (;;) {
    bool awaitedBeat = inotify_ < 0 || lookAtBeat;
    std::optional<Clock::time_point> wakeAt = deadline;
    if (inotify_ >= 0) wakeAt = std::min(deadline.value_or(identityCheck), identityCheck);
    std::array<pollfd, 2> watched{{{wakeFd_, POLLIN, 0}, {inotify_, POLLIN, 0}}};
    int ready = ::poll(watched.data(), watched.size(), timeoutMs(beat, lookAtBeat, wakeAt));
    if (stopping_) return;
    auto now = Clock::now();
    if (inotify_ >= 0 && now >= identityCheck) {
      identityCheck = now + kIdentityCheck;
      if (directoryReplaced()) {
        stopNotifications();
        lookAtBeat = true;
      }
    }
    if (!awaitedBeat)
      while (beat <= now) beat += interval_;
    bool look = false;
    if (ready > 0 && (watched[0].revents & POLLIN) != 0) {
      std::uint64_t asked = 0;
      [[maybe_unused]] auto read = ::read(wakeFd_, &asked, sizeof asked);
      lookAtBeat = true;
    }
    if (ready > 0 && inotify_ >= 0 && (watched[1].revents & POLLIN) != 0) {
      readEvents();
      lookAtBeat = true;
    }
    if (now >= beat) {
      look = lookAtBeat || inotify_ < 0;
      lookAtBeat = false;
      do beat += interval_;
      while (beat <= now);
    }
    if (deadline && now >= *deadline) look = true;
    if (!look) continue;
    auto next = look_();
    deadline.reset();
    if (next) deadline = now + seconds(*next);
  }
}

// Empties the queue. Any event, an overflow of the queue among them, only
// means "look": the look compares the stamps themselves.
void DirectoryWatch::readEvents() {
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    auto got = ::read(inotify_, buffer.data(), buffer.size());
    if (got <= 0) return;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      if ((event.mask & kWatchEnded) != 0) {
        stopNotifications();
        return;
      }
      at += sizeof event + event.len;
    }
  }
}

bool DirectoryWatch::directoryReplaced() const { return identityOf(directory_) != watched_; }

// The directory at that path is no longer the one watched: poll from now on.
void DirectoryWatch::stopNotifications() {
  ::close(inotify_);
  inotify_ = -1;
  notified_ = false;
}

int DirectoryWatch::timeoutMs(Clock::time_point beat, bool lookAtBeat,
                              std::optional<Clock::time_point> deadline) const {
  std::optional<Clock::time_point> wakeAt = deadline;
  if (inotify_ < 0 || lookAtBeat) wakeAt = wakeAt ? std::min(*wakeAt, beat) : beat;
  if (!wakeAt) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace platform::linux_directory_watch
