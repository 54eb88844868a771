#include "controller/controller.h"
#include "panel/placement.h"

void Controller::didFinishNavigation() {
  pageReady = true;
  loadSoundsIfChanged();
  if (!pendingShow) return;
  pendingShow = false;
  show(pointForTopLeft(topLeft), std::nullopt);
}
