#include "controller/controller.h"

namespace {

constexpr std::string_view kAfterEffectsPrefix = "com.adobe.AfterEffects";

// Whether `app` is the host application the panel serves (any version).
bool isHostApplication(const std::optional<platform::RunningApp>& app) {
  return app && app->bundleId && app->bundleId->starts_with(kAfterEffectsPrefix);
}

}  // namespace

void Controller::updateHotKey(const std::optional<platform::RunningApp>& front) {
  bool ownProcess = front && front->pid == platform_.processId();
  bool wanted = isHostApplication(front) || ownProcess || settings_.anyApp;
  if (wanted && !hotKey_) {
    hotKey_ = platform_.registerHotKey(settings_.keyCode, settings_.keyMods);
  } else if (!wanted && hotKey_) {
    platform_.unregisterHotKey(*hotKey_);
    hotKey_.reset();
  }
}

void Controller::appChanged(const std::optional<platform::RunningApp>& activated) {
  updateHotKey(activated);
  if (isHostApplication(activated)) return;
  if (activated && activated->pid == platform_.processId()) return;
  hide();
}

void Controller::toggle() {
  if (panel_->isVisible()) {
    hide();
  } else {
    show(platform_.mouseLocation(), std::nullopt);
  }
}
