#include "platform/linux/linux_file_systems.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace platform::linux_file_systems {

namespace {

// The magic numbers of <linux/magic.h>, spelled out: not every kernel's
// headers name them all.
constexpr std::array<std::uint32_t, 9> kLocalTypes = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0xF2F52010,  // f2fs
    0x3153464A,  // jfs
    0x52654973,  // reiserfs
    0xCA451A4E,  // bcachefs
};

}  // namespace

bool reportsEveryChange(std::int64_t fileSystemType) {
  // f_type is a signed word: a magic number with its top bit set may come
  // sign-extended.
  auto magic = static_cast<std::uint32_t>(fileSystemType);
  if (static_cast<std::int64_t>(magic) != fileSystemType &&
      static_cast<std::int64_t>(static_cast<std::int32_t>(magic)) != fileSystemType)
    return false;
  return std::find(kLocalTypes.begin(), kLocalTypes.end(), magic) != kLocalTypes.end();
}

std::int64_t typeOf(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.f_type);
}

}  // namespace platform::linux_file_systems
