#include "exchange/stamp_watch.h"

StampWatch::StampWatch(DataDir data, std::function<double()> now, std::function<void()> wake)
    : data_(std::move(data)), now_(std::move(now)), wake_(std::move(wake)) {}

void StampWatch::watch(WatchList list) {
  std::lock_guard lock(mutex_);
  list_ = std::move(list);
}

void StampWatch::woken() {
  std::lock_guard lock(mutex_);
  wakePending_ = false;
}

std::optional<double> StampWatch::check() {
  bool due = false;
  std::optional<double> secondsLeft;
  {
    std::lock_guard lock(mutex_);
    for (auto& file : list_.files) {
      double stamp = data_.mtime(file.name);
      if (file.acted == stamp) continue;
      file.acted = stamp;
      due = true;
    }
    if (list_.wakeAt) {
      double now = now_();
      if (now >= *list_.wakeAt) {
        list_.wakeAt.reset();
        due = true;
      } else {
        secondsLeft = *list_.wakeAt - now;
      }
    }
    if (!due || wakePending_) return secondsLeft;
    wakePending_ = true;
  }
  wake_();
  return secondsLeft;
}
