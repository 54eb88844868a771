#include "controller/controller.h"
#include "controller/weakly.h"

namespace {

constexpr unsigned kLeftButton = 1;

}  // namespace

void Controller::startDrag() {
  if ((platform_.pressedMouseButtons() & kLeftButton) == 0) return;
  stopDrag();
  dragMouse = platform_.mouseLocation();
  dragOrigin = panel->frame().origin;
  dragMonitor = platform_.addLocalMouseMonitor(
      {platform::MouseEventType::leftMouseUp, platform::MouseEventType::leftMouseDragged},
      weakly(weak_from_this(), &Controller::handleDragEvent));
}

void Controller::stopDrag() {
  if (!dragMonitor) return;
  platform_.removeMonitor(*dragMonitor);
  dragMonitor.reset();
}

// Follows the pointer as it is now, so a slow event never lags behind.
void Controller::handleDragEvent(platform::MouseEventType type) {
  platform::Point mouse = platform_.mouseLocation();
  platform::Point origin{mouse.x + dragOrigin.x - dragMouse.x, mouse.y + dragOrigin.y - dragMouse.y};
  panel->setFrameOrigin(origin);
  topLeft = {origin.x, origin.y + height};
  if (type == platform::MouseEventType::leftMouseUp) stopDrag();
}
