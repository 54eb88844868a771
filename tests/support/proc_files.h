#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What Linux's /proc tells of a process, read one way for the tests and the
// benchmarks. Every read copes with a process that is gone: nothing, or an
// empty list, rather than an error.
namespace proc {

// /proc/PID/stat, with its fields numbered as proc(5) numbers them. The
// command name (field 2) may hold spaces and parentheses of its own, so the
// fields are taken after its last closing parenthesis.
class Stat {
 public:
  static std::optional<Stat> of(pid_t pid);

  char state() const;  // 'R', 'S', ..., 'Z' for a zombie
  pid_t parent() const;
  // The numeric field `number` (3 or more); 0 when the kernel shows fewer.
  std::int64_t field(std::size_t number) const;

 private:
  explicit Stat(std::vector<std::string> fields) : fields_(std::move(fields)) {}
  std::vector<std::string> fields_;  // from field 3 on
};

// The text after "NAME:" on its line of /proc/PID/status, spaces trimmed
// (statusField(pid, "VmRSS") gives "1234 kB"); nothing when the process or
// the line is gone.
std::optional<std::string> statusField(pid_t pid, std::string_view name);

// Every process started, directly or not, by `pid`, as /proc shows them now.
std::vector<pid_t> descendants(pid_t pid);

}  // namespace proc
