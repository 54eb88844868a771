#include "platform/windows/windows_panel.h"

#include <dwmapi.h>

#include <cmath>

#include "platform/windows/windows_coordinates.h"
#include "platform/windows/windows_screens.h"

namespace platform::windows {

namespace {

constexpr wchar_t kClassName[] = L"TalloHelperPanel";
constexpr double kCornerRadius = 16;  // points, as on the other platforms

// DWMWA_WINDOW_CORNER_PREFERENCE and DWMWCP_ROUND, Windows 11's values;
// older headers (mingw-w64's among them) do not name them.
constexpr DWORD kCornerPreference = 33;
constexpr int kRoundCorners = 2;

int pixels(double value) { return int(std::lround(value)); }

// No background brush, and WM_ERASEBKGND answered without painting: the
// window shows nothing of its own, only the web view's child window, which
// fills its client area and draws the page with the page's own background
// (none, where the page has none). WS_EX_NOREDIRECTIONBITMAP would also
// drop the window's surface, but it is for content composed with
// DirectComposition, and WebView2 hosted in a window draws into a child
// window of its own instead, which needs the parent's surface to show.
void registerClass(WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

// Windows 11 rounds the corners itself, antialiased, and keeps the shadow.
bool askSystemToRoundCorners(HWND window) {
  int preference = kRoundCorners;
  return SUCCEEDED(
      DwmSetWindowAttribute(window, kCornerPreference, &preference, sizeof preference));
}

double scaleOfWindow(HWND window) { return scaleForDpi(GetDpiForWindow(window)); }

}  // namespace

WindowsPanel::WindowsPanel(Size contentSize, PanelEvents events) : events_(std::move(events)) {
  registerClass(windowProc);
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"tallo-helper",
                            WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
  systemRoundsCorners_ = askSystemToRoundCorners(window_);
  setFrame({{0, 0}, contentSize});
}

WindowsPanel::~WindowsPanel() {
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void WindowsPanel::setFrame(Rect frame) {
  frame_ = frame;
  place();
}

void WindowsPanel::setFrameOrigin(Point origin) {
  frame_.origin = origin;
  place();
}

// At the scale of the monitor the frame falls on, found from the frame at
// the scale of the monitor the window is on now: the two differ only when
// the frame lies on a monitor of another scale.
void WindowsPanel::place() {
  double height = primaryHeight();
  Rect guess = toPixels(frame_, height, scaleOfWindow(window_));
  RECT guessed{pixels(guess.minX()), pixels(guess.minY()), pixels(guess.maxX()),
               pixels(guess.maxY())};
  double scale = scaleOf(MonitorFromRect(&guessed, MONITOR_DEFAULTTONEAREST));
  Rect target = toPixels(frame_, height, scale);
  SetWindowPos(window_, HWND_TOPMOST, pixels(target.minX()), pixels(target.minY()),
               pixels(target.size.width), pixels(target.size.height),
               SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool WindowsPanel::isVisible() const { return IsWindowVisible(window_); }

bool WindowsPanel::isKey() const { return GetForegroundWindow() == window_; }

void WindowsPanel::orderFrontRegardless() {
  if (!IsWindowVisible(window_)) {
    HWND front = GetForegroundWindow();
    previousForeground_ = front == window_ ? nullptr : front;
  }
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Windows has no key window apart from the active one: the panel takes the
// foreground. The system allows it after the hot key, whose message makes
// this process the one that received the last input.
void WindowsPanel::makeKey() { SetForegroundWindow(window_); }

// The web view moves the keyboard focus into its page when its parent
// window receives it.
void WindowsPanel::makeWebViewFirstResponder() { SetFocus(window_); }

// The window that was in front before the panel gets the foreground back
// while this process still holds it (afterwards the system would refuse),
// so the host application is in front again rather than whichever window
// the system would pick. The panel's loss of activation that this causes is
// reported as any other; the controller is hiding the panel already.
void WindowsPanel::orderOut() {
  HWND previous = previousForeground_;
  previousForeground_ = nullptr;
  if (GetForegroundWindow() == window_ && previous && IsWindow(previous) &&
      IsWindowVisible(previous))
    SetForegroundWindow(previous);
  ShowWindow(window_, SW_HIDE);
}

// The system draws the panel's shadow from its outline each time; there is
// nothing to recompute.
void WindowsPanel::invalidateShadow() {}

// Where the system does not round the corners (before Windows 11), a region
// cuts them, sharp-edged; it follows the window's size in pixels.
void WindowsPanel::roundCorners() {
  if (systemRoundsCorners_) return;
  RECT client;
  GetClientRect(window_, &client);
  int diameter = pixels(2 * kCornerRadius * scaleOfWindow(window_));
  HRGN region = CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, diameter, diameter);
  if (!SetWindowRgn(window_, region, TRUE)) DeleteObject(region);
}

LRESULT CALLBACK WindowsPanel::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* panel = reinterpret_cast<WindowsPanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!panel || !panel->window_) return DefWindowProcW(window, message, wParam, lParam);
  return panel->handle(message, wParam, lParam);
}

LRESULT WindowsPanel::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      roundCorners();
      break;
    // Moved to a monitor of another scale: the same frame in points takes
    // other pixels there.
    case WM_DPICHANGED:
      place();
      roundCorners();
      return 0;
    // Handing the foreground back and hiding each deactivate the window;
    // the loss of the key status is one.
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        active_ = true;
      } else if (active_) {
        active_ = false;
        if (events_.didResignKey) events_.didResignKey();
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform::windows
