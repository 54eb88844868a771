#pragma once

// The frontmost application: the process of the foreground window.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/platform.h"
#include "platform/posix/repeating_thread.h"
#include "platform/windows/windows_main_loop.h"

namespace platform::windows {

class Workspace {
 public:
  explicit Workspace(MainLoop& loop);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::optional<RunningApp> frontApplication() const;
  void observeActivations(std::function<void(std::optional<RunningApp>)> handler);

 private:
  static void CALLBACK foregroundEvent(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD);
  void checkForeground();
  void foregroundChanged(HWND window);

  MainLoop& loop_;
  std::function<void(std::optional<RunningApp>)> handler_;
  HWINEVENTHOOK hook_ = nullptr;
  HWND reported_ = nullptr;  // on the main thread: the last foreground window reported
  HWND checked_ = nullptr;   // on the checking thread: the last foreground window it saw
  std::unique_ptr<posix::RepeatingThread> check_;  // last: it uses the rest
};

}  // namespace platform::windows
