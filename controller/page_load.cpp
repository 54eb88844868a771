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
  if (!page_.pendingShow) return;
  page_.pendingShow = false;
  reopen(std::exchange(page_.pendingError, std::nullopt));
}

// The page went with its process, and with it everything handed to it: a new
// page is loaded and gets the sound data and the online state again, as the
// first one did. A panel on screen stays where it is and is presented again
// once the page is back, as a browser reloads a tab whose page crashed: the
// user sees it blank for the moment of the reload instead of watching it
// vanish for no reason they can tell; hiding it (a click elsewhere, the hot
// key) drops that presentation.
void Controller::webProcessTerminated() {
  page_.ready = false;
  sounds_.forgetVersions();
  online_.forgetVersions();
  if (panel_->isVisible()) page_.pendingShow = true;
  auto delay = reloads_.ended(platform_.now());
  if (delay) platform_.runAfter(*delay, weakly(weak_from_this(), &Controller::reloadPage));
}

void Controller::reloadPage() {
  reloads_.reloading();
  loadPage();
}
