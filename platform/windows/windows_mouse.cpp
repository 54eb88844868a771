/*
 * Reads the pointer and buttons on demand, and polls them to produce drag and release events. The
 * first monitor added takes a baseline and starts a repeating timer on the main loop; each look
 * compares the current state with the last one and notifies the list. The timer is cancelled once
 * the list is empty.
 */
#include "platform/windows/windows_mouse.h"

#include "platform/windows/windows_coordinates.h"
#include "platform/windows/windows_screens.h"

namespace platform::windows {

namespace {

// About one look per frame of a 60 Hz display; the system's timers are no
// finer than this anyway.
constexpr double kLookInterval = 0.010;

// GetAsyncKeyState reads the physical buttons; the user may have swapped
// them, and the left button of the helper's rules is the logical one.
bool isDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool logicalLeftDown() { return isDown(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON); }

bool logicalRightDown() {
  return isDown(GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON);
}

POINT cursorPosition() {
  POINT position{};
  GetCursorPos(&position);
  return position;
}

}  // namespace

Point mouseLocation() {
  POINT position = cursorPosition();
  double scale = scaleOf(MonitorFromPoint(position, MONITOR_DEFAULTTONEAREST));
  return toPoints(Point{double(position.x), double(position.y)}, primaryHeight(), scale);
}

unsigned pressedMouseButtons() {
  return (logicalLeftDown() ? 1u : 0u) | (logicalRightDown() ? 2u : 0u) |
         (isDown(VK_MBUTTON) ? 4u : 0u);
}

LocalMonitors::LocalMonitors(MainLoop& loop) : loop_(loop) {}

LocalMonitors::~LocalMonitors() {
  // The timer's block holds this object's address, so it must not outlive the object; the loop
  // must still exist here.
  if (timer_) loop_.cancel(*timer_);
}

MonitorId LocalMonitors::add(std::vector<MouseEventType> types,
                             std::function<void(MouseEventType)> handler) {
  MonitorId id = monitors_.add(std::move(types), std::move(handler));
  if (!timer_) {
    // A fresh baseline keeps the first look from reporting a move or release that came before
    // monitoring.
    lastPosition_ = cursorPosition();
    leftWasDown_ = logicalLeftDown();
    timer_ = loop_.scheduleRepeating(kLookInterval, [this] { look(); });
  }
  return id;
}

void LocalMonitors::remove(MonitorId monitor) {
  monitors_.remove(monitor);
  stopLookingWhenUnused();
}

void LocalMonitors::look() {
  POINT position = cursorPosition();
  bool leftDown = logicalLeftDown();
  bool moved = position.x != lastPosition_.x || position.y != lastPosition_.y;
  bool released = leftWasDown_ && !leftDown;
  // Saved before notifying: a handler may remove the last monitor and add another, and the
  // baseline taken then must not be overwritten.
  lastPosition_ = position;
  leftWasDown_ = leftDown;
  // A release that comes with a move reports only the release, as the button is already up.
  if (leftDown && moved) monitors_.notify(MouseEventType::leftMouseDragged);
  if (released) monitors_.notify(MouseEventType::leftMouseUp);
  stopLookingWhenUnused();
}

void LocalMonitors::stopLookingWhenUnused() {
  if (!timer_ || monitors_.size() != 0) return;
  loop_.cancel(*timer_);
  timer_.reset();
}

}  // namespace platform::windows
