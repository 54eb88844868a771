#include "fuzz/support/scratch_files.h"

#include <filesystem>

#include "tests/support/files.h"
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
  writeFileWhole(std::filesystem::path(scratchDir()) / name, bytes);
}
