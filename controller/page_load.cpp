#include "controller/controller.h"

// The page's life in the web view: a show asked for while it loaded is
// carried out once it is ready, after the data has been pushed.
void Controller::didFinishNavigation() {
  page_.ready = true;
  loadSoundsIfChanged();
  if (!page_.pendingShow) return;
  page_.pendingShow = false;
  reopen(std::nullopt);
}
