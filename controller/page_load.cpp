#include <utility>

#include "controller/controller.h"
#include "controller/weakly.h"

// The page's life in the web view.

void Controller::loadPage() { web_->loadFile(appendPathComponent(settings_.extDir, "tallo.html")); }

// A show asked for while the page loaded is carried out once it is ready,
// after the data has been pushed.
void Controller::didFinishNavigation() {
  page_.ready = true;
  reloads_.loaded(platform_.now());
  loadSoundsIfChanged();
  watchFiles();
  if (!page_.pendingShow) return;
  page_.pendingShow = false;
  reopen(std::exchange(page_.pendingError, std::nullopt));
}

// The page and all it was handed went with its process: a new one is loaded
// and given the data again. A panel on screen stays, blank for a moment as a
// crashed browser tab is, rather than vanish for no reason the user can tell,
// and the new page is opened as the lost one was: WebKit may report the end
// only after an answer's text was handed to the page already gone.
void Controller::webProcessTerminated() {
  page_.ready = false;
  sounds_.forgetVersions();
  online_.forgetVersions();
  if (panel_->isVisible()) {
    page_.pendingShow = true;
    if (!page_.pendingError) page_.pendingError = page_.shownError;
  }
  auto delay = reloads_.ended(platform_.now());
  if (delay) platform_.runAfter(*delay, weakly(weak_from_this(), &Controller::reloadPage));
}

void Controller::reloadPage() {
  reloads_.reloading();
  loadPage();
}
