#include "controller/controller.h"

namespace {

constexpr std::string_view kAfterEffectsPrefix = "com.adobe.AfterEffects";

}  // namespace

bool Controller::isAE(const std::optional<platform::RunningApp>& app) const {
  return app && app->bundleId && app->bundleId->starts_with(kAfterEffectsPrefix);
}

void Controller::updateHotKey(const std::optional<platform::RunningApp>& front) {
  bool ownProcess = front && front->pid == platform_.processId();
  bool wanted = isAE(front) || ownProcess || settings_.testMode;
  if (wanted && !hotKey_) {
    hotKey_ = platform_.registerHotKey(settings_.keyCode, settings_.keyMods);
  } else if (!wanted && hotKey_) {
    platform_.unregisterHotKey(*hotKey_);
    hotKey_.reset();
  }
}

void Controller::appChanged(const std::optional<platform::RunningApp>& activated) {
  updateHotKey(activated);
  if (isAE(activated)) return;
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
