#include "controller/controller.h"
#include "panel/js_string.h"
#include "panel/placement.h"

namespace {

constexpr double kShadowRefreshSeconds = 0.05;

}  // namespace

void Controller::show(platform::Point at, const std::optional<std::string>& error) {
  topLeft = placePanel(platform_.screens(), platform_.mainScreen(), at, width);
  panel->setFrame(frameFromTopLeft(topLeft, width, height));
  loadSoundsIfChanged();
  if (!pageReady) {
    pendingShow = true;
    return;
  }
  web->evaluate("Tallo.open(" + (error ? jsString(*error) : "null") + ")");
  panel->orderFrontRegardless();
  panel->makeKey();
  panel->makeWebViewFirstResponder();
  platform_.runAfter(kShadowRefreshSeconds, [self = shared_from_this()] {
    self->panel->invalidateShadow();
  });
}

void Controller::place() { panel->setFrame(frameFromTopLeft(topLeft, width, height)); }

void Controller::hide() {
  stopDrag();
  if (!panel->isVisible()) return;
  web->evaluate("Tallo.closed()");
  panel->orderOut();
}

void Controller::windowDidResignKey() { hide(); }
