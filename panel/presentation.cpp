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
  // The page is not there yet: the presentation waits for it, and so does an
  // error text, which a later show without one does not drop.
  if (!pageReady) {
    pendingShow = true;
    if (error) pendingError = error;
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
  if (pageReady) {
    web->evaluate("Tallo.closed()");
  } else {
    // Kept on screen while its page reloads: there is no page to tell, and
    // the user who hid it does not want it back when the page is.
    pendingShow = false;
    pendingError.reset();
  }
  panel->orderOut();
}

void Controller::windowDidResignKey() { hide(); }
