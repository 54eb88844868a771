#include <utility>

#include "controller/controller.h"
#include "controller/weakly.h"
#include "panel/placement.h"

void Controller::loadPage() { web->loadFile(appendPathComponent(settings_.extDir, "tallo.html")); }

void Controller::didFinishNavigation() {
  pageReady = true;
  reloads_.loaded(platform_.now());
  loadSoundsIfChanged();
  if (!pendingShow) return;
  pendingShow = false;
  show(pointForTopLeft(topLeft), std::exchange(pendingError, std::nullopt));
}

// The page went with its process, and with it everything handed to it: a new
// page is loaded and gets the sound data and the online state again, as the
// first one did. A panel on screen stays where it is and is presented again
// once the page is back, as a browser reloads a tab whose page crashed: the
// user sees it blank for the moment of the reload instead of watching it
// vanish for no reason they can tell; hiding it (a click elsewhere, the hot
// key) drops that presentation.
void Controller::webProcessTerminated() {
  pageReady = false;
  soundsStamp = -1;
  onlineStamp = -1;
  if (panel->isVisible()) pendingShow = true;
  auto delay = reloads_.ended(platform_.now());
  if (delay) platform_.runAfter(*delay, weakly(weak_from_this(), &Controller::reloadPage));
}

void Controller::reloadPage() {
  reloads_.reloading();
  loadPage();
}
