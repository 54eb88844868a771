#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// What happens to the files of one directory from the moment the watch is
// made, as the kernel reports it (inotify), whichever process does it. It
// lets a test know that the helper has read a file: the only way to tell,
// from outside, that it has seen something which it answers with nothing.
class DirectoryWatch {
 public:
  explicit DirectoryWatch(const std::filesystem::path& directory);
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Whether some process has read the file (opened it for reading and
  // closed it again) since it was last written, or since the watch began.
  bool readSinceWritten(const std::string& name);
  // How often the file has been written, in place or by a rename onto its
  // name, since the watch began.
  int writes(const std::string& name);

 private:
  enum class Kind { read, written };
  struct Event {
    std::string name;
    Kind kind;
  };

  void collect();

  int fd_ = -1;
  std::vector<Event> events_;
};

}  // namespace e2e
