#pragma once

// The X time stamp of the last hot-key press that no focus request has used
// yet. Window managers that prevent focus stealing (mutter, KWin) only give
// focus to a request that carries the time of the user's own input.

#include <cstdint>
#include <optional>
#include <utility>

namespace platform::linux_user_time {

class PendingUserTime {
 public:
  void remember(std::uint32_t time) { time_ = time; }
  std::optional<std::uint32_t> take() { return std::exchange(time_, std::nullopt); }

 private:
  std::optional<std::uint32_t> time_;
};

}  // namespace platform::linux_user_time
