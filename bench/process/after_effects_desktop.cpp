#include "process/after_effects_desktop.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/e2e/support/desktop.h"

namespace bench {
namespace {

constexpr std::chrono::milliseconds kWindowGap{500};
constexpr const char* kAfterEffects = "com.adobe.AfterEffects.application";

}  // namespace

AfterEffectsDesktop::AfterEffectsDesktop()
    : afterEffects_(x11_.createAppWindow(kAfterEffects, getpid())),
      editor_(x11_.createAppWindow("org.example.Editor", getpid())) {}

bool AfterEffectsDesktop::frontAfterEffects() {
  bool activated = static_cast<bool>(e2e::desktop::activate(afterEffects_));
  std::this_thread::sleep_for(kWindowGap);
  return activated;
}

bool AfterEffectsDesktop::frontEditor() {
  return static_cast<bool>(e2e::desktop::activate(editor_));
}

bool AfterEffectsDesktop::openAndClosePanel(pid_t helper) {
  bool shown =
      frontAfterEffects() && e2e::desktop::pressKeys("alt+space") && x11_.awaitPanelShown(helper);
  frontEditor();
  x11_.awaitPanelHidden(helper);
  return shown;
}

}  // namespace bench
