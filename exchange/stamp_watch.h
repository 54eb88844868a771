#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "exchange/exchange_files.h"

// What the main thread wants looked at until it says otherwise.
struct WatchList {
  struct File {
    std::string_view name;  // one of the names of exchange/file_names.h
    // The stamp the main thread last acted on. Nothing: look again at the
    // next check whatever the stamp is.
    std::optional<double> acted;
  };
  std::vector<File> files;
  std::optional<double> wakeAt;  // wall-clock seconds
};

// Looks at the stamps of the exchange files the main thread names, off the
// main thread, and wakes the main thread only when one of them differs from
// the last one seen or a time it asked for has come. It decides nothing and
// reads no file: the main thread, once woken, reads what it needs and
// compares against what it keeps. A change made between the main thread's
// last look and the list it hands over is still seen, since each file is
// compared with the stamp the main thread acted on, not with a fresh one.
class StampWatch {
 public:
  StampWatch(DataDir data, std::function<double()> now, std::function<void()> wake);

  // Both from any thread; watch() replaces the whole list. check() returns
  // the seconds until the time the list names, when one is still to come,
  // so that a watcher that sleeps until told of a change wakes for it.
  void watch(WatchList list);
  std::optional<double> check();
  // The main thread has begun the work it was woken for: a stamp that moves
  // from now on wakes it again, one seen before does not wake it twice.
  void woken();

 private:
  const DataDir data_;
  std::function<double()> now_;
  std::function<void()> wake_;
  std::mutex mutex_;
  WatchList list_;  // each file's `acted` becomes the last stamp seen
  bool wakePending_ = false;
};
