#pragma once

#include <sys/types.h>

#include "tests/e2e/support/x11_display.h"

namespace bench {

// The user's desktop for a helper that runs as an extension starts it,
// without test mode: After Effects and another application, played by
// windows of this process. The helper holds its hot key only while After
// Effects is in front.
class AfterEffectsDesktop {
 public:
  AfterEffectsDesktop();

  // Brings After Effects to the front and gives the helper the moment it
  // needs to hear of it and take the hot key.
  bool frontAfterEffects();
  // Brings the other application to the front, which hides the panel.
  bool frontEditor();
  // Opens the panel with the hot key in front of After Effects, then hides
  // it; tells whether it was seen on screen.
  bool openAndClosePanel(pid_t helper);

 private:
  e2e::X11Display x11_;
  e2e::XWindow afterEffects_;
  e2e::XWindow editor_;
};

}  // namespace bench
