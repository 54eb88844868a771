#pragma once

// The UI thread's message loop and the hidden message-only window that
// receives the work posted to it, its timers and the hot-key messages.

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace platform::windows {

class MainLoop {
 public:
  // On the thread that will run the loop.
  MainLoop();
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  [[noreturn]] void run();

  using TimerId = UINT_PTR;
  TimerId scheduleRepeating(double seconds, std::function<void()> block);
  TimerId runAfter(double seconds, std::function<void()> block);
  // Nothing runs for the timer after this; an id that has run out is ignored.
  void cancel(TimerId timer);
  void postToMain(std::function<void()> block);  // from any thread

  // The message window, for the services that deliver to a window of ours.
  HWND window() const { return window_; }
  // Called with a message's parameters each time the window receives it.
  void onMessage(UINT message, std::function<void(WPARAM, LPARAM)> handler);

 private:
  struct Timer {
    std::function<void()> block;
    bool repeats;
  };

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void runPosted();
  void timerFired(TimerId id);
  TimerId addTimer(double seconds, Timer timer);

  HWND window_ = nullptr;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimer_ = 1;
  std::map<UINT, std::function<void(WPARAM, LPARAM)>> handlers_;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace platform::windows
