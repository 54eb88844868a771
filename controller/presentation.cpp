#include "controller/controller.h"
#include "panel/js_string.h"
#include "panel/placement.h"

namespace {

constexpr double kShadowRefreshSeconds = 0.05;

}  // namespace

void Controller::show(platform::Point at, const std::optional<std::string>& error) {
  present(placePanel(platform_.screens(), platform_.mainScreen(), at, Geometry::width), error);
}

void Controller::reopen(const std::optional<std::string>& error) {
  present(placeReopenedPanel(platform_.screens(), platform_.mainScreen(), geometry_.topLeft,
                             Geometry::width),
          error);
}

void Controller::present(platform::Point topLeft, const std::optional<std::string>& error) {
  geometry_.topLeft = topLeft;
  place();
  loadSoundsIfChanged();
  if (!page_.ready) {
    page_.pendingShow = true;
    return;
  }
  web_->evaluate("Tallo.open(" + (error ? jsString(*error) : "null") + ")");
  panel_->orderFrontRegardless();
  panel_->makeKey();
  panel_->makeWebViewFirstResponder();
  // The one callback that holds the controller rather than weakly: the
  // refresh is owed to this presentation, so it keeps the controller alive
  // until it has run, whoever else lets go of it meanwhile.
  platform_.runAfter(kShadowRefreshSeconds,
                     [self = shared_from_this()] { self->panel_->invalidateShadow(); });
}

void Controller::place() {
  panel_->setFrame(frameFromTopLeft(geometry_.topLeft, Geometry::width, geometry_.height));
}

// Hiding the key panel resigns its key status on the way out (AppKit's
// orderOut: does), which calls hide() again while the panel still counts as
// visible: the page is told once.
void Controller::hide() {
  stopDrag();
  if (!panel_->isVisible() || hiding_) return;
  hiding_ = true;
  web_->evaluate("Tallo.closed()");
  panel_->orderOut();
  hiding_ = false;
}

void Controller::windowDidResignKey() { hide(); }
