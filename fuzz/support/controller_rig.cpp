#include "fuzz/support/controller_rig.h"

#include "fuzz/support/scratch_files.h"

ControllerRig::ControllerRig(bool testMode) {
  settings.extDir = "/ext";
  settings.dataDir = scratchDir();
  settings.testMode = testMode;
  controller = std::make_shared<Controller>(fake, settings);
  controller->setup();
  fake.webView().finishLoading();
  takeScripts();
}

std::vector<std::string> ControllerRig::takeScripts() {
  fake.log.clear();
  return std::exchange(fake.webView().scripts, {});
}
