#include "tests/support/scratch_dir.h"

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

#include <cerrno>
#include <string>
#include <system_error>

#ifdef _WIN32
// Windows has no mkdtemp(): a random name, taken only if it is free.
ScratchDir::ScratchDir(const std::filesystem::path& parent) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = parent / ("tallo-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::system_error(std::make_error_code(std::errc::file_exists),
                          "no free name in " + parent.string());
}
#else
ScratchDir::ScratchDir(const std::filesystem::path& parent) {
  std::string pattern = (parent / "tallo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}
#endif

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
