#include "platform/fake/fake_platform.h"

#include <algorithm>

#include "text/number_text.h"

namespace platform::fake {

std::string describe(const Rect& frame) {
  return numberText(frame.origin.x) + "," + numberText(frame.origin.y) + " " +
         numberText(frame.size.width) + "x" + numberText(frame.size.height);
}

// Web view.

void FakeWebView::loadFile(const std::string& path) {
  platform_.loadedPage = path;
  platform_.record("loadFile " + path);
}

void FakeWebView::evaluate(const std::string& script) {
  scripts.push_back(script);
  platform_.record("evaluate " + script);
}

void FakeWebView::evaluate(const std::string& script, std::function<void(EvalResult)> done) {
  evaluate(script);
  pendingEvaluations_.push_back(std::move(done));
}

void FakeWebView::snapshotPng(std::function<void(std::optional<std::vector<std::uint8_t>>)> done) {
  platform_.record("snapshot");
  pendingSnapshots_.push_back(std::move(done));
}

void FakeWebView::completeEvaluation(EvalResult result) {
  auto done = std::move(pendingEvaluations_.front());
  pendingEvaluations_.erase(pendingEvaluations_.begin());
  done(std::move(result));
}

void FakeWebView::completeSnapshot(std::optional<std::vector<std::uint8_t>> png) {
  auto done = std::move(pendingSnapshots_.front());
  pendingSnapshots_.erase(pendingSnapshots_.begin());
  done(std::move(png));
}

// Panel.

void FakePanel::setFrame(Rect frame) {
  frame_ = frame;
  platform_.record("setFrame " + describe(frame));
}

void FakePanel::setFrameOrigin(Point origin) {
  frame_.origin = origin;
  platform_.record("setFrameOrigin " + describe(frame_));
}

void FakePanel::orderFrontRegardless() {
  visible_ = true;
  platform_.record("orderFrontRegardless");
}

void FakePanel::makeKey() {
  key_ = visible_;
  platform_.record("makeKey");
}

void FakePanel::makeWebViewFirstResponder() { platform_.record("makeWebViewFirstResponder"); }

// Like AppKit, hiding the key panel resigns its key status before the panel
// has gone.
void FakePanel::orderOut() {
  platform_.record("orderOut");
  if (key_) resignKey();
  visible_ = false;
}

void FakePanel::invalidateShadow() { platform_.record("invalidateShadow"); }

void FakePanel::resignKey() {
  key_ = false;
  events_.didResignKey();
}

// Platform.

std::unique_ptr<Panel> FakePlatform::createPanel(Size contentSize, PanelEvents events) {
  record("createPanel " + numberText(contentSize.width) + "x" + numberText(contentSize.height));
  auto panel = std::make_unique<FakePanel>(*this, contentSize, std::move(events));
  panel_ = panel.get();
  return panel;
}

std::unique_ptr<WebView> FakePlatform::createWebView(Panel&, const WebViewConfig& config,
                                                     WebViewEvents events) {
  record("createWebView " + config.messageHandler +
         (config.inspectable ? " inspectable" : " not-inspectable"));
  webViewConfig = config;
  auto webView = std::make_unique<FakeWebView>(*this, std::move(events));
  webView_ = webView.get();
  return webView;
}

std::optional<MonitorId> FakePlatform::addLocalMouseMonitor(
    std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler) {
  record("addLocalMouseMonitor");
  if (refuseMonitors) return std::nullopt;
  return monitors_.add(std::move(types), std::move(handler));
}

void FakePlatform::removeMonitor(MonitorId monitor) {
  record("removeMonitor " + std::to_string(monitor));
  monitors_.remove(monitor);
}

std::optional<HotKeyId> FakePlatform::registerHotKey(std::uint32_t keyCode,
                                                     std::uint32_t modifiers) {
  record("registerHotKey " + std::to_string(keyCode) + " " + std::to_string(modifiers));
  if (refuseHotKeys) return std::nullopt;
  return nextHotKey_++;
}

void FakePlatform::unregisterHotKey(HotKeyId hotKey) {
  record("unregisterHotKey " + std::to_string(hotKey));
}

void FakePlatform::installHotKeyHandler(std::function<void()> handler) {
  record("installHotKeyHandler");
  hotKeyHandler_ = std::move(handler);
}

void FakePlatform::observeActivations(std::function<void(std::optional<RunningApp>)> handler) {
  record("observeActivations");
  activationHandler_ = std::move(handler);
}

void FakePlatform::scheduleRepeating(double seconds, std::function<void()> block) {
  record("scheduleRepeating " + numberText(seconds));
  timers_.push_back({clock + seconds, seconds, std::move(block)});
}

void FakePlatform::runAfter(double seconds, std::function<void()> block) {
  record("runAfter " + numberText(seconds));
  timers_.push_back({clock + seconds, 0, std::move(block)});
}

void FakePlatform::scheduleRepeatingOffMain(double seconds, std::function<void()> block) {
  offMainIntervals.push_back(seconds);
  scheduleRepeating(seconds, std::move(block));
}

std::function<void()> FakePlatform::watchDirectoryOffMain(
    const std::string& directory, double seconds, std::function<std::optional<double>()> look) {
  watchedDirectories.push_back(directory);
  scheduleRepeatingOffMain(seconds, [look = std::move(look)] { look(); });
  return [this] { ++looksAsked; };
}

bool FakePlatform::notifyWhenProcessEnds(std::int64_t process, std::function<void()> ended) {
  record("notifyWhenProcessEnds " + std::to_string(process));
  if (reportsEnd.count(process) == 0) return false;
  endHandlers_[process] = std::move(ended);
  return true;
}

void FakePlatform::endProcess(std::int64_t process) {
  signallable.erase(process);
  auto handler = endHandlers_.find(process);
  if (handler != endHandlers_.end()) handler->second();
}

void FakePlatform::postToMain(std::function<void()> block) {
  ++postsToMain;
  mainQueue_.push_back(std::move(block));
}

void FakePlatform::exitProcess() {
  record("exitProcess");
  throw ProcessExit{};
}

void FakePlatform::activate(std::optional<RunningApp> app) {
  front = app;
  if (activationHandler_) activationHandler_(std::move(app));
}

void FakePlatform::pressHotKey() {
  if (hotKeyHandler_) hotKeyHandler_();
}

void FakePlatform::sendMouseEvent(MouseEventType type) { monitors_.notify(type); }

void FakePlatform::drainMainQueue() {
  while (!mainQueue_.empty()) {
    auto block = std::move(mainQueue_.front());
    mainQueue_.erase(mainQueue_.begin());
    block();
  }
}

// Fires due timers one at a time in order of their due time, so a block may
// schedule further blocks.
void FakePlatform::advance(double seconds) {
  double until = clock + seconds;
  drainMainQueue();
  for (;;) {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > until) break;
    clock = next->due;
    auto block = next->block;
    if (next->interval > 0) {
      next->due += next->interval;
    } else {
      timers_.erase(next);
    }
    block();
    drainMainQueue();
  }
  clock = until;
}

}  // namespace platform::fake
