#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

// Tells when files appear in a directory, to the moment the kernel reports
// them: a file written in place when it is closed, a file written through a
// temporary name when it is renamed into place. Watching starts with the
// object, so nothing written after its construction is missed.
class FileArrivals {
 public:
  explicit FileArrivals(const std::filesystem::path& directory);
  ~FileArrivals();
  FileArrivals(const FileArrivals&) = delete;
  FileArrivals& operator=(const FileArrivals&) = delete;

  // When `name` first arrived since construction or the last forget(); nothing
  // if it has not arrived within the timeout.
  std::optional<Clock::time_point> await(const std::string& name,
                                         std::chrono::milliseconds timeout);
  void forget(const std::string& name);

 private:
  void readEvents(Clock::time_point deadline);

  int fd_ = -1;
  std::map<std::string, Clock::time_point> arrived_;
};

}  // namespace bench
