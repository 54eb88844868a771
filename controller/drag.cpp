#include "controller/controller.h"
#include "controller/weakly.h"

namespace {

constexpr unsigned kLeftButton = 1;

}  // namespace

void Controller::startDrag() {
  if ((platform_.pressedMouseButtons() & kLeftButton) == 0) return;
  stopDrag();
  platform::Point mouse = platform_.mouseLocation();
  platform::Point origin = panel_->frame().origin;
  auto monitor = platform_.addLocalMouseMonitor(
      {platform::MouseEventType::leftMouseUp, platform::MouseEventType::leftMouseDragged},
      weakly(weak_from_this(), &Controller::handleDragEvent));
  if (monitor) drag_ = Drag{*monitor, mouse, origin};
}

void Controller::stopDrag() {
  if (!drag_) return;
  platform_.removeMonitor(drag_->monitor);
  drag_.reset();
}

// Follows the pointer as it is now, so a slow event never lags behind.
void Controller::handleDragEvent(platform::MouseEventType type) {
  if (!drag_) return;
  platform::Point mouse = platform_.mouseLocation();
  platform::Point origin{mouse.x + drag_->origin.x - drag_->mouse.x,
                         mouse.y + drag_->origin.y - drag_->mouse.y};
  panel_->setFrameOrigin(origin);
  geometry_.topLeft = {origin.x, origin.y + geometry_.height};
  if (type == platform::MouseEventType::leftMouseUp) stopDrag();
}
