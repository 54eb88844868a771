#include "tests/support/scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

ScratchDir::ScratchDir(const std::filesystem::path& parent) {
  std::string pattern = (parent / "tallo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
