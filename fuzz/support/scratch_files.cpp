#include "support/scratch_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "exchange/exchange_files.h"
#include "support/require.h"

namespace {

std::filesystem::path scratchParent() {
  std::error_code ignored;
  if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (scratchParent() / "tallo-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& scratchDir() {
  static const ScratchDir dir;
  return dir.path();
}

void writeScratchFile(std::string_view name, std::string_view bytes) {
  static std::int64_t writes = 0;
  std::string path = appendPathComponent(scratchDir(), name);
  require(writeFile(path, bytes), "a scratch file can be written");
  // Whole seconds from 2001 on: a stamp as a double tells each one apart.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000 + ++writes, 0}};
  require(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0, "a scratch file's time can be set");
}
