#include "platform/windows/windows_main_loop.h"

#include <algorithm>
#include <cmath>

namespace platform::windows {

namespace {

constexpr wchar_t kClassName[] = L"TalloHelperMessages";
constexpr UINT kRunPosted = WM_APP + 1;

UINT milliseconds(double seconds) {
  // USER_TIMER_MINIMUM is what the system makes of anything shorter.
  return std::max<UINT>(UINT(std::lround(std::max(seconds, 0.0) * 1000)), USER_TIMER_MINIMUM);
}

void registerClass(WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

}  // namespace

MainLoop::MainLoop() {
  registerClass(windowProc);
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
}

MainLoop::~MainLoop() {
  if (window_) DestroyWindow(window_);
}

// WM_QUIT is nobody's to send: the process ends only by exiting.
void MainLoop::run() {
  MSG message;
  for (;;) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Windows' timers keep to their schedule as the interface asks: WM_TIMER is a
// flag that the queue turns into one message when nothing else waits, so a
// firing that overran its interval is followed by a single one, never a
// burst of the missed ones.
MainLoop::TimerId MainLoop::scheduleRepeating(double seconds, std::function<void()> block) {
  return addTimer(seconds, {std::move(block), true});
}

MainLoop::TimerId MainLoop::runAfter(double seconds, std::function<void()> block) {
  return addTimer(seconds, {std::move(block), false});
}

void MainLoop::cancel(TimerId timer) {
  if (timers_.erase(timer)) KillTimer(window_, timer);
}

MainLoop::TimerId MainLoop::addTimer(double seconds, Timer timer) {
  TimerId id = nextTimer_++;
  timers_.emplace(id, std::move(timer));
  SetTimer(window_, id, milliseconds(seconds), nullptr);
  return id;
}

// One message stands for every block queued before it runs, so a burst of
// posts from another thread cannot fill the thread's message queue (10 000
// messages at most).
void MainLoop::postToMain(std::function<void()> block) {
  bool first;
  {
    std::lock_guard lock(postedMutex_);
    first = posted_.empty();
    posted_.push_back(std::move(block));
  }
  if (first) PostMessageW(window_, kRunPosted, 0, 0);
}

// Blocks posted while these run wait for the next message: posted work
// always runs later than its post, and other messages get their turn.
void MainLoop::runPosted() {
  std::deque<std::function<void()>> blocks;
  {
    std::lock_guard lock(postedMutex_);
    blocks.swap(posted_);
  }
  for (auto& block : blocks) block();
}

void MainLoop::timerFired(TimerId id) {
  auto found = timers_.find(id);
  if (found == timers_.end()) return;
  if (found->second.repeats) {
    auto block = found->second.block;  // the map may change while it runs
    block();
    return;
  }
  KillTimer(window_, id);
  auto block = std::move(found->second.block);
  timers_.erase(found);
  block();
}

void MainLoop::onMessage(UINT message, std::function<void(WPARAM, LPARAM)> handler) {
  handlers_[message] = std::move(handler);
}

LRESULT CALLBACK MainLoop::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* loop = reinterpret_cast<MainLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!loop) return DefWindowProcW(window, message, wParam, lParam);
  if (message == kRunPosted) {
    loop->runPosted();
    return 0;
  }
  if (message == WM_TIMER) {
    loop->timerFired(wParam);
    return 0;
  }
  if (auto found = loop->handlers_.find(message); found != loop->handlers_.end()) {
    auto handler = found->second;
    handler(wParam, lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::windows
