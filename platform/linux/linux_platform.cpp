// The Linux back-end: GTK 3 for the panel and the main loop, WebKitGTK for
// the page, and Xlib for what GTK leaves out (global hot keys, the active
// window, the pointer). It needs an X server; under Wayland it runs through
// Xwayland.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "platform/linux/linux_directory_watch.h"
#include "platform/linux/linux_hot_key.h"
#include "platform/linux/linux_huge_pages.h"
#include "platform/linux/linux_main_loop.h"
#include "platform/linux/linux_mouse.h"
#include "platform/linux/linux_panel.h"
#include "platform/linux/linux_process_end.h"
#include "platform/linux/linux_screens.h"
#include "platform/linux/linux_web_view.h"
#include "platform/linux/linux_workspace.h"
#include "platform/native.h"
#include "platform/posix/posix_process.h"
#include "platform/posix/repeating_thread.h"

namespace platform {

namespace {

class LinuxPlatform : public Platform {
 public:
  LinuxPlatform()
      : pressTime_(std::make_shared<linux_user_time::PendingUserTime>()), hotKeys_(pressTime_) {}

  // The panel's hints already keep it out of task bars, pagers and the
  // window switcher; there is no application-wide policy to set on X11.
  void setAccessoryPolicy() override {}
  void run() override { gtk_main(); }

  std::unique_ptr<Panel> createPanel(Size contentSize, PanelEvents events) override {
    return std::make_unique<linux_panel::Panel>(contentSize, std::move(events), pressTime_);
  }
  // Every panel is one this back-end made.
  std::unique_ptr<WebView> createWebView(Panel& panel, const WebViewConfig& config,
                                         WebViewEvents events) override {
    GtkWindow* window = static_cast<linux_panel::Panel&>(panel).window();
    return std::make_unique<linux_web_view::WebView>(window, config, std::move(events));
  }

  std::vector<Screen> screens() const override { return linux_screens::screens(); }
  std::optional<Screen> mainScreen() const override { return linux_screens::mainScreen(); }
  Point mouseLocation() const override { return linux_mouse::location(); }
  unsigned pressedMouseButtons() const override { return linux_mouse::pressedButtons(); }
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
    linux_main_loop::scheduleRepeating(seconds, std::move(block));
  }
  void runAfter(double seconds, std::function<void()> block) override {
    linux_main_loop::runAfter(seconds, std::move(block));
  }
  void postToMain(std::function<void()> block) override {
    linux_main_loop::postToMain(std::move(block));
  }
  void scheduleRepeatingOffMain(double seconds, std::function<void()> block) override {
    offMain_.push_back(std::make_unique<posix::RepeatingThread>(seconds, std::move(block)));
  }
  std::function<void()> watchDirectoryOffMain(
      const std::string& directory, double seconds,
      std::function<std::optional<double>()> look) override {
    auto& watch =
        directoryWatches_.emplace_back(std::make_unique<linux_directory_watch::DirectoryWatch>(
            directory, seconds, std::move(look)));
    return [watch = watch.get()] { watch->lookAtNextBeat(); };
  }
  double now() const override { return posix::secondsSince1970(); }

  std::int64_t processId() const override { return posix::processId(); }
  bool canSignal(std::int64_t pid) const override { return posix::canSignal(pid); }
  bool launchingParentGone() const override { return launchingParent_.gone(); }
  bool notifyWhenProcessEnds(std::int64_t pid, std::function<void()> ended) override {
    return linux_process_end::notifyWhenEnds(pid, std::move(ended));
  }
  [[noreturn]] void exitProcess() override { posix::exitNow(); }
  // glibc keeps freed memory in its heap, and after a large block is freed
  // it serves blocks up to that size from the heap rather than from maps of
  // their own, so large freed buffers stay with the process until trimmed.
  void returnFreedMemory() override { malloc_trim(0); }
  std::string currentDirectory() const override { return posix::currentDirectory(); }
  std::string defaultDataDirectory() const override {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? runtime : g_get_tmp_dir();
  }

 private:
  posix::LaunchingParent launchingParent_;
  std::shared_ptr<linux_user_time::PendingUserTime> pressTime_;
  linux_hot_key::HotKeys hotKeys_;
  linux_workspace::Workspace workspace_;
  linux_mouse::LocalMonitors mouseMonitors_;
  // Last: their blocks may use the rest until the threads have stopped.
  std::vector<std::unique_ptr<posix::RepeatingThread>> offMain_;
  std::vector<std::unique_ptr<linux_directory_watch::DirectoryWatch>> directoryWatches_;
};

// GTK would print and exit with status 1 when there is no display; the
// helper never prints and always ends with status 0.
void startGtk() {
  g_set_prgname("tallo-helper");
  gdk_set_allowed_backends("x11");  // hot keys and the active window are X11 matters
  if (!gtk_init_check(nullptr, nullptr)) posix::exitNow();
  gdk_set_program_class("tallo-helper");  // after GTK's start-up, which sets its own
}

}  // namespace

std::unique_ptr<Platform> createNativePlatform() {
  // These would open the page to remote inspection whatever the web view's
  // settings say. They go before GTK starts its threads, which may read the
  // environment; a web view made inspectable still has its local inspector.
  unsetenv("WEBKIT_INSPECTOR_SERVER");
  unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
  linux_huge_pages::forgetHugePagesRequest();
  startGtk();
  return std::make_unique<LinuxPlatform>();
}

}  // namespace platform
