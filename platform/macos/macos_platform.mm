// The macOS back-end: AppKit for the application, the panel, screens, mouse
// and workspace, WebKit for the page, and the Carbon Event Manager for the
// global hot key.

#import <AppKit/AppKit.h>
#include <malloc/malloc.h>
#include <unistd.h>

#include <vector>

#include "platform/macos/macos_hot_key.h"
#include "platform/macos/macos_main_loop.h"
#include "platform/macos/macos_mouse.h"
#include "platform/macos/macos_panel.h"
#include "platform/macos/macos_process_end.h"
#include "platform/macos/macos_screens.h"
#include "platform/macos/macos_strings.h"
#include "platform/macos/macos_web_view.h"
#include "platform/macos/macos_workspace.h"
#include "platform/native.h"
#include "platform/posix/posix_process.h"
#include "platform/posix/repeating_thread.h"

namespace platform {

namespace {

class MacosPlatform : public Platform {
 public:
  // The helper is never frontmost and mostly has no window on screen, which
  // is when App Nap stretches timers: the 0.15 s look at the exchange files
  // would slow to seconds. A user-initiated activity for the whole
  // run keeps them on time and still lets the Mac sleep when idle.
  MacosPlatform()
      : activity_([NSProcessInfo.processInfo
            beginActivityWithOptions:NSActivityUserInitiatedAllowingIdleSystemSleep
                              reason:@"Answers the extension's hot key and requests"]) {}

  // No Dock icon and no menu bar, yet the panel may be shown.
  void setAccessoryPolicy() override {
    [NSApp setActivationPolicy:NSApplicationActivationPolicyAccessory];
  }
  void run() override { [NSApp run]; }

  std::unique_ptr<Panel> createPanel(Size contentSize, PanelEvents events) override {
    return std::make_unique<macos_panel::Panel>(contentSize, std::move(events));
  }
  // Every panel is one this back-end made.
  std::unique_ptr<WebView> createWebView(Panel& panel, const WebViewConfig& config,
                                         WebViewEvents events) override {
    return std::make_unique<macos_web_view::WebView>(static_cast<macos_panel::Panel&>(panel),
                                                     config, std::move(events));
  }

  std::vector<Screen> screens() const override { return macos_screens::screens(); }
  std::optional<Screen> mainScreen() const override { return macos_screens::mainScreen(); }
  Point mouseLocation() const override { return macos_mouse::location(); }
  unsigned pressedMouseButtons() const override { return macos_mouse::pressedButtons(); }
  std::optional<MonitorId> addLocalMouseMonitor(
      std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler) override {
    return mouseMonitors_.add(types, std::move(handler));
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
    macos_main_loop::scheduleRepeating(seconds, std::move(block));
  }
  void runAfter(double seconds, std::function<void()> block) override {
    macos_main_loop::runAfter(seconds, std::move(block));
  }
  void postToMain(std::function<void()> block) override {
    macos_main_loop::postToMain(std::move(block));
  }
  void scheduleRepeatingOffMain(double seconds, std::function<void()> block) override {
    offMain_.push_back(std::make_unique<posix::RepeatingThread>(seconds, std::move(block)));
  }
  // Polls: FSEvents coalesces with latency and a kqueue on the directory
  // reports nothing of a file written in place, so both would need the
  // polling anyway to keep every rule.
  std::function<void()> watchDirectoryOffMain(const std::string&, double seconds,
                                              std::function<std::optional<double>()> look) override {
    scheduleRepeatingOffMain(seconds, [look = std::move(look)] { look(); });
    return [] {};
  }
  double now() const override { return [NSDate date].timeIntervalSince1970; }

  std::int64_t processId() const override { return posix::processId(); }
  bool canSignal(std::int64_t pid) const override { return posix::canSignal(pid); }
  // launchd, process 1, takes in every orphan.
  bool launchingParentGone() const override { return getppid() == 1; }
  bool notifyWhenProcessEnds(std::int64_t pid, std::function<void()> ended) override {
    return macos_process_end::notifyWhenEnds(pid, std::move(ended));
  }
  [[noreturn]] void exitProcess() override { posix::exitNow(); }
  // Every malloc zone (no zone named) gives back all the free memory it can
  // (no goal): the large blocks it keeps cached for reuse after a free.
  void returnFreedMemory() override { malloc_zone_pressure_relief(nullptr, 0); }
  std::string currentDirectory() const override {
    return macos_strings::fromNSString(NSFileManager.defaultManager.currentDirectoryPath);
  }
  std::string defaultDataDirectory() const override {
    return macos_strings::fromNSString(NSTemporaryDirectory());
  }

 private:
  id<NSObject> activity_;  // held, never ended: the process ends instead
  macos_hot_key::HotKeys hotKeys_;
  macos_workspace::Workspace workspace_;
  macos_mouse::LocalMonitors mouseMonitors_;
  // Last: their blocks may use the rest until the threads have stopped.
  std::vector<std::unique_ptr<posix::RepeatingThread>> offMain_;
};

}  // namespace

std::unique_ptr<Platform> createNativePlatform() {
  [NSApplication sharedApplication];  // sets NSApp, which windows need from the start
  return std::make_unique<MacosPlatform>();
}

}  // namespace platform
