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

void StampWatch::check() {
  bool due = false;
  {
    std::lock_guard lock(mutex_);
    for (auto& file : list_.files) {
      double stamp = data_.mtime(file.name);
      if (file.acted == stamp) continue;
      file.acted = stamp;
      due = true;
    }
    if (list_.wakeAt && now_() >= *list_.wakeAt) {
      list_.wakeAt.reset();
      due = true;
    }
    if (!due || wakePending_) return;
    wakePending_ = true;
  }
  wake_();
}
