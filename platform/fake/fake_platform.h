#pragma once

// An in-memory simulator of the platform for unit tests: screens, pointer
// and buttons, the front application, a clock that tests advance to fire
// timers and delayed blocks, and an ordered log of the calls that matter.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/mouse_monitor_list.h"
#include "platform/platform.h"

namespace platform::fake {

// Thrown by exitProcess, so a test sees the process end.
struct ProcessExit {};

class FakePlatform;

class FakeWebView : public WebView {
 public:
  explicit FakeWebView(FakePlatform& platform, WebViewEvents events)
      : platform_(platform), events_(std::move(events)) {}

  void loadFile(const std::string& path) override;
  void evaluate(const std::string& script) override;
  void evaluate(const std::string& script, std::function<void(EvalResult)> done) override;
  void snapshotPng(std::function<void(std::optional<std::vector<std::uint8_t>>)> done) override;

  // What the page does.
  void postMessage(const std::string& bodyJson) { events_.scriptMessage(bodyJson); }
  void finishLoading() { events_.didFinishNavigation(); }
  // What the system does to the page's process.
  void endProcess() { events_.webProcessTerminated(); }
  // Completes the oldest evaluation or snapshot that waits for its result.
  void completeEvaluation(EvalResult result);
  void completeSnapshot(std::optional<std::vector<std::uint8_t>> png);

  std::vector<std::string> scripts;  // every script evaluated, in order

 private:
  FakePlatform& platform_;
  WebViewEvents events_;
  std::vector<std::function<void(EvalResult)>> pendingEvaluations_;
  std::vector<std::function<void(std::optional<std::vector<std::uint8_t>>)>> pendingSnapshots_;
};

class FakePanel : public Panel {
 public:
  FakePanel(FakePlatform& platform, Size contentSize, PanelEvents events)
      : platform_(platform), frame_{{0, 0}, contentSize}, events_(std::move(events)) {}

  Rect frame() const override { return frame_; }
  void setFrame(Rect frame) override;
  void setFrameOrigin(Point origin) override;
  bool isVisible() const override { return visible_; }
  bool isKey() const override { return key_; }
  void orderFrontRegardless() override;
  void makeKey() override;
  void makeWebViewFirstResponder() override;
  void orderOut() override;
  void invalidateShadow() override;

  // Another window takes the keyboard.
  void resignKey();

 private:
  FakePlatform& platform_;
  Rect frame_;
  PanelEvents events_;
  bool visible_ = false;
  bool key_ = false;
};

class FakePlatform : public Platform {
 public:
  void setAccessoryPolicy() override { record("setAccessoryPolicy"); }
  void run() override { record("run"); }

  std::unique_ptr<Panel> createPanel(Size contentSize, PanelEvents events) override;
  std::unique_ptr<WebView> createWebView(Panel& panel, const WebViewConfig& config,
                                         WebViewEvents events) override;

  std::vector<Screen> screens() const override { return screenList; }
  std::optional<Screen> mainScreen() const override { return main; }
  Point mouseLocation() const override { return mouse; }
  unsigned pressedMouseButtons() const override { return buttons; }
  std::optional<MonitorId> addLocalMouseMonitor(
      std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler) override;
  void removeMonitor(MonitorId monitor) override;

  std::optional<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers) override;
  void unregisterHotKey(HotKeyId hotKey) override;
  void installHotKeyHandler(std::function<void()> handler) override;

  std::optional<RunningApp> frontApplication() const override { return front; }
  void observeActivations(std::function<void(std::optional<RunningApp>)> handler) override;

  void scheduleRepeating(double seconds, std::function<void()> block) override;
  void runAfter(double seconds, std::function<void()> block) override;
  void postToMain(std::function<void()> block) override;
  // Logged as "scheduleRepeating SECONDS" like the main loop's timers, and
  // fired by advance() the same way, on the test's thread; the intervals
  // are kept in `offMainIntervals` too.
  void scheduleRepeatingOffMain(double seconds, std::function<void()> block) override;
  // Polls, as scheduleRepeatingOffMain does, whatever `look` returns; the
  // directory goes to `watchedDirectories`, the calls of the function
  // returned to `looksAsked`.
  std::function<void()> watchDirectoryOffMain(const std::string& directory, double seconds,
                                              std::function<std::optional<double>()> look) override;
  double now() const override { return clock; }

  std::int64_t processId() const override { return pid; }
  bool canSignal(std::int64_t process) const override { return signallable.count(process) > 0; }
  bool launchingParentGone() const override { return launcherGone; }
  // Only for the processes in `reportsEnd`.
  bool notifyWhenProcessEnds(std::int64_t process, std::function<void()> ended) override;
  [[noreturn]] void exitProcess() override;
  void returnFreedMemory() override { record("returnFreedMemory"); }
  std::string currentDirectory() const override { return "/cwd"; }
  std::string defaultDataDirectory() const override { return "/tmp/user"; }

  // Simulation.
  void activate(std::optional<RunningApp> app);  // a workspace notification
  void pressHotKey();
  void endProcess(std::int64_t process);     // calls what waits for its end
  void sendMouseEvent(MouseEventType type);  // to every monitor that wants it
  void advance(double seconds);              // moves the clock, firing what falls due
  void drainMainQueue();
  void record(std::string call) { log.push_back(std::move(call)); }
  FakePanel& panel() const { return *panel_; }
  FakeWebView& webView() const { return *webView_; }
  std::size_t monitorCount() const { return monitors_.size(); }

  std::vector<Screen> screenList{{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}}};
  std::optional<Screen> main = screenList.front();
  Point mouse;
  unsigned buttons = 0;
  std::optional<RunningApp> front;
  std::int64_t pid = 4242;
  std::set<std::int64_t> signallable;
  bool launcherGone = false;
  std::set<std::int64_t> reportsEnd;  // processes whose end the system reports
  std::vector<double> offMainIntervals;
  std::vector<std::string> watchedDirectories;
  std::size_t looksAsked = 0;
  std::size_t postsToMain = 0;  // blocks posted to the main queue so far
  bool refuseHotKeys = false;
  bool refuseMonitors = false;
  double clock = 1'700'000'000.0;
  std::vector<std::string> log;
  std::optional<WebViewConfig> webViewConfig;
  std::string loadedPage;

 private:
  struct Timer {
    double due;
    double interval;  // 0 for a one-shot block
    std::function<void()> block;
  };

  FakePanel* panel_ = nullptr;
  FakeWebView* webView_ = nullptr;
  std::vector<Timer> timers_;
  std::vector<std::function<void()>> mainQueue_;
  MouseMonitorList monitors_;
  HotKeyId nextHotKey_ = 1;
  std::function<void()> hotKeyHandler_;
  std::map<std::int64_t, std::function<void()>> endHandlers_;
  std::function<void(std::optional<RunningApp>)> activationHandler_;
};

// "x,y wxh", as frames appear in the log.
std::string describe(const Rect& frame);

}  // namespace platform::fake
