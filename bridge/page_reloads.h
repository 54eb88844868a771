#pragma once

#include <optional>

// When to load the page again after its process has ended. The first ending
// reloads at once. Each ending that follows before the page has stayed
// loaded for kSettledSeconds waits twice as long as the one before, from one
// second up to kLongestDelaySeconds: the delays run 0, 1, 2, 4, 8, 16, then
// 30 s for good. So a page whose process dies at every load is loaded no
// sooner than 0, 1, 3, 7, 15 and 31 s after the first ending, then no more
// often than once every 30 seconds: never in a loop that eats the machine,
// while a page that dies once in a long while comes back at once each time.
class PageReloads {
 public:
  static constexpr double kFirstDelaySeconds = 1;
  static constexpr double kLongestDelaySeconds = 30;
  static constexpr double kSettledSeconds = 60;

  // The page's process ended at `now`: the delay before the page is loaded
  // again, or nothing when a reload is already due.
  std::optional<double> ended(double now);
  // The reload that was due starts.
  void reloading();
  // The page finished loading at `now`.
  void loaded(double now);

 private:
  bool due_ = false;
  std::optional<double> loadedAt_;  // the last load, unless the page ended since
  double nextDelay_ = 0;
};
