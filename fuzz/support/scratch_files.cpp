#include "support/scratch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "exchange/exchange_files.h"
#include "support/require.h"
#include "tests/support/scratch_dir.h"

namespace {

std::filesystem::path scratchParent() {
  std::error_code ignored;
  if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace

const std::string& scratchDir() {
  static const ScratchDir dir(scratchParent());
  return dir.path().native();
}

void writeScratchFile(std::string_view name, std::string_view bytes) {
  static std::int64_t writes = 0;
  std::string path = appendPathComponent(scratchDir(), name);
  require(writeFile(path, bytes), "a scratch file can be written");
  // Whole seconds from 2001 on: a stamp as a double tells each one apart.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000 + ++writes, 0}};
  require(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0, "a scratch file's time can be set");
}
