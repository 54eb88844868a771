#include "platform/windows/windows_workspace.h"

#include <iterator>
#include <string>

#include "text/windows_text.h"

namespace platform::windows {

namespace {

// How often the foreground window is checked, off the main thread.
constexpr double kCheckInterval = 0.15;

// The hook's callback carries no context; there is one workspace.
Workspace* hooked = nullptr;

std::optional<std::string> executableOf(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return std::nullopt;
  wchar_t path[MAX_PATH * 4];
  DWORD length = DWORD(std::size(path));
  BOOL named = QueryFullProcessImageNameW(process, 0, path, &length);
  CloseHandle(process);
  if (!named) return std::nullopt;
  std::wstring_view full(path, length);
  std::size_t separator = full.find_last_of(L"\\/");
  return text::toUtf8(separator == std::wstring_view::npos ? full : full.substr(separator + 1));
}

// The executable's file name stands for the application, as the bundle
// identifier does on macOS. A window that has gone names no application.
std::optional<RunningApp> applicationOf(HWND window) {
  DWORD pid = 0;
  if (!window || !GetWindowThreadProcessId(window, &pid) || pid == 0) return std::nullopt;
  RunningApp app;
  app.pid = std::int64_t(pid);
  app.executable = executableOf(pid);
  return app;
}

}  // namespace

// Windows reports each change of the foreground window to the hook, on this
// thread, at once. Wine 8 never does, and a hook can miss a change (the
// system gives up on a callback that is slow to return), so a thread also
// checks the foreground window, which any thread may read, and wakes the
// main loop only when it has changed: while nothing changes, the main loop
// sleeps.
Workspace::Workspace(MainLoop& loop) : loop_(loop) {
  hooked = this;
  hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                          foregroundEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
  reported_ = checked_ = GetForegroundWindow();
  check_ = std::make_unique<posix::RepeatingThread>(kCheckInterval, [this] { checkForeground(); });
}

Workspace::~Workspace() {
  check_.reset();
  if (hook_) UnhookWinEvent(hook_);
  hooked = nullptr;
}

std::optional<RunningApp> Workspace::frontApplication() const {
  return applicationOf(GetForegroundWindow());
}

void Workspace::observeActivations(std::function<void(std::optional<RunningApp>)> handler) {
  handler_ = std::move(handler);
}

void CALLBACK Workspace::foregroundEvent(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD,
                                         DWORD) {
  if (hooked) hooked->foregroundChanged(window);
}

// No foreground window is a moment between two, not an activation.
void Workspace::checkForeground() {
  HWND window = GetForegroundWindow();
  if (!window || window == checked_) return;
  checked_ = window;
  loop_.postToMain([this, window] { foregroundChanged(window); });
}

// The hook and the check report most changes twice; the second is dropped.
void Workspace::foregroundChanged(HWND window) {
  if (!window || window == reported_) return;
  reported_ = window;
  if (handler_) handler_(applicationOf(window));
}

}  // namespace platform::windows
