#pragma once

#include <cstdint>
#include <string>

namespace platform::linux_file_systems {

// Whether inotify reports every change of a directory on a file system of
// this type (statfs's f_type): only file systems whose every change goes
// through this kernel. A network file system (NFS, CIFS/SMB, 9p), FUSE, an
// overlay (its lower layers change unseen) or a type not known here may
// change with no event at all.
bool reportsEveryChange(std::int64_t fileSystemType);

// The type of the file system that holds `path`; 0, no type, when it
// cannot be had.
std::int64_t typeOf(const std::string& path);

}  // namespace platform::linux_file_systems
