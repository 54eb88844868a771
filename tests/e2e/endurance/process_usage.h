#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>

namespace e2e {

// What the kernel tells of a running process's resources.
std::optional<long> residentKiB(pid_t pid);  // VmRSS
std::optional<std::size_t> openDescriptors(pid_t pid);

}  // namespace e2e
