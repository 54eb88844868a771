#include "process_usage.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/proc_files.h"

namespace e2e {

std::optional<long> residentKiB(pid_t pid) {
  auto resident = proc::statusField(pid, "VmRSS");  // "1234 kB"
  if (!resident) return std::nullopt;
  return std::stol(*resident);
}

std::optional<std::size_t> openDescriptors(pid_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error);
  std::size_t count = 0;
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) ++count;
  if (error) return std::nullopt;
  return count;
}

}  // namespace e2e
