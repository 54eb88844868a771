#include "bridge/page_calls.h"
#include "controller/controller.h"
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
  // The page is not there yet: the presentation waits for it, and so does an
  // error text, which a later show without one does not drop.
  if (!page_.ready) {
    page_.pendingShow = true;
    if (error) page_.pendingError = error;
    return;
  }
  page_.shownError = error;
  web_->evaluate(page::openCall(error));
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
  if (page_.ready) {
    web_->evaluate(page::closedCall());
  } else {
    // Kept on screen while its page reloads: there is no page to tell, and
    // the user who hid it does not want it back when the page is.
    page_.pendingShow = false;
    page_.pendingError.reset();
  }
  panel_->orderOut();
  hiding_ = false;
  watchFiles();
}

void Controller::windowDidResignKey() { hide(); }
