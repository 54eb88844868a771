#include <algorithm>

#include "controller/controller.h"

namespace {

constexpr std::string_view kAfterEffectsPrefix = "com.adobe.AfterEffects";
constexpr std::string_view kAfterEffectsExecutable = "AfterFX.exe";

// Windows compares file names without regard to case.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// Whether `app` is the host application the panel serves (any version): by
// its bundle identifier on macOS, by its executable's name on Windows.
bool isHostApplication(const std::optional<platform::RunningApp>& app) {
  if (!app) return false;
  if (app->bundleId && app->bundleId->starts_with(kAfterEffectsPrefix)) return true;
  return app->executable && equalIgnoringAsciiCase(*app->executable, kAfterEffectsExecutable);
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
