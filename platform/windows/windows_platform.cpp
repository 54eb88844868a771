// The Windows back-end: Win32 for the panel, the message loop, hot keys and
// the foreground window, WebView2 for the page. The process's windows belong
// to the thread that made the platform, which runs the loop.

#include <objbase.h>
#include <shellscalingapi.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/native.h"
#include "platform/posix/repeating_thread.h"
#include "platform/windows/windows_hot_key.h"
#include "platform/windows/windows_main_loop.h"
#include "platform/windows/windows_mouse.h"
#include "platform/windows/windows_panel.h"
#include "platform/windows/windows_process.h"
#include "platform/windows/windows_screens.h"
#include "platform/windows/windows_web_view.h"
#include "platform/windows/windows_workspace.h"

namespace platform {

namespace {

using windows::MainLoop;

// Each monitor's own DPI where the system allows it (per-monitor v2, then
// v1, from Windows 10 1703 and 8.1), the primary's otherwise: the panel
// keeps its size in points and stays sharp. Wine refuses both per-monitor
// forms and is always at 96 DPI.
void becomeDpiAware() {
  if (SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
  if (SUCCEEDED(SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE))) return;
  SetProcessDpiAwareness(PROCESS_SYSTEM_DPI_AWARE);
}

class WindowsPlatform : public Platform {
 public:
  WindowsPlatform() : hotKeys_(loop_), workspace_(loop_), mouseMonitors_(loop_) {}

  // A tool window has no taskbar button and the process has no other
  // window to show there; what is left to set is how it meets the screen.
  void setAccessoryPolicy() override { becomeDpiAware(); }
  void run() override { loop_.run(); }

  std::unique_ptr<Panel> createPanel(Size contentSize, PanelEvents events) override {
    return std::make_unique<windows::WindowsPanel>(contentSize, std::move(events));
  }
  // Every panel is one this back-end made.
  std::unique_ptr<WebView> createWebView(Panel& panel, const WebViewConfig& config,
                                         WebViewEvents events) override {
    HWND window = static_cast<windows::WindowsPanel&>(panel).hwnd();
    return windows::createWebView(window, config, std::move(events));
  }

  std::vector<Screen> screens() const override { return windows::screens(); }
  std::optional<Screen> mainScreen() const override { return windows::mainScreen(); }
  Point mouseLocation() const override { return windows::mouseLocation(); }
  unsigned pressedMouseButtons() const override { return windows::pressedMouseButtons(); }
  std::optional<MonitorId> addLocalMouseMonitor(
      std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler) override {
    return mouseMonitors_.add(std::move(types), std::move(handler));
  }
  void removeMonitor(MonitorId monitor) override { mouseMonitors_.remove(monitor); }

  std::optional<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers) override {
    return hotKeys_.add(keyCode, modifiers);
  }
  void unregisterHotKey(HotKeyId hotKey) override { hotKeys_.remove(hotKey); }
  void installHotKeyHandler(std::function<void()> handler) override {
    hotKeys_.setHandler(std::move(handler));
  }

  std::optional<RunningApp> frontApplication() const override {
    return workspace_.frontApplication();
  }
  void observeActivations(std::function<void(std::optional<RunningApp>)> handler) override {
    workspace_.observeActivations(std::move(handler));
  }

  void scheduleRepeating(double seconds, std::function<void()> block) override {
    loop_.scheduleRepeating(seconds, std::move(block));
  }
  void runAfter(double seconds, std::function<void()> block) override {
    loop_.runAfter(seconds, std::move(block));
  }
  void postToMain(std::function<void()> block) override { loop_.postToMain(std::move(block)); }
  void scheduleRepeatingOffMain(double seconds, std::function<void()> block) override {
    offMain_.push_back(std::make_unique<posix::RepeatingThread>(seconds, std::move(block)));
  }
  // Polling at every beat, which the rules of the exchange are tested with
  // and which sees every change a notification would: a look asked for
  // early happens at the next beat anyway. ReadDirectoryChangesW could let
  // the thread sleep while nothing changes, as inotify does on Linux.
  std::function<void()> watchDirectoryOffMain(
      const std::string&, double seconds, std::function<std::optional<double>()> look) override {
    scheduleRepeatingOffMain(seconds, [look = std::move(look)] { look(); });
    return [] {};
  }
  double now() const override { return windows::secondsSince1970(); }

  std::int64_t processId() const override { return windows::processId(); }
  bool canSignal(std::int64_t pid) const override { return windows::canSignal(pid); }
  bool launchingParentGone() const override { return launchingParent_.gone(); }
  bool notifyWhenProcessEnds(std::int64_t pid, std::function<void()> ended) override {
    return windows::notifyWhenProcessEnds(pid, std::move(ended));
  }
  [[noreturn]] void exitProcess() override { windows::exitNow(); }
  // The C runtime's allocator draws on the process heap; compacting it
  // gives the large free blocks' pages back to the system.
  void returnFreedMemory() override { HeapCompact(GetProcessHeap(), 0); }
  std::string currentDirectory() const override { return windows::currentDirectory(); }
  std::string defaultDataDirectory() const override { return windows::localAppData(); }

 private:
  windows::LaunchingParent launchingParent_;
  MainLoop loop_;
  windows::HotKeys hotKeys_;
  windows::Workspace workspace_;
  windows::LocalMonitors mouseMonitors_;
  // Last: their blocks may use the rest until the threads have stopped.
  std::vector<std::unique_ptr<posix::RepeatingThread>> offMain_;
};

}  // namespace

// WebView2 wants its thread in a single-threaded COM apartment.
std::unique_ptr<Platform> createNativePlatform() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return std::make_unique<WindowsPlatform>();
}

// Windows has no SIGTERM to answer: the kit ends the helper with
// TerminateProcess, which ends it at once, with the status the caller
// names, and runs nothing of the process's own.
void exitOnTermination() {}

}  // namespace platform
