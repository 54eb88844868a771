#pragma once

// What a suite supplies to run the shared panel rules on its back-end: the
// platform, a way to let the window system's events arrive, and another
// application that can take the keyboard. The fake does everything at once;
// a real back-end waits for its window system.

#include <functional>
#include <memory>

#include "platform/platform.h"

namespace shared_tests {

class PanelDriver {
 public:
  virtual ~PanelDriver() = default;

  virtual platform::Platform& platform() = 0;
  // Lets the back-end's events arrive until `holds` does, for a few seconds
  // at most; whether it held.
  virtual bool settles(const std::function<bool()>& holds) = 0;
  // Lets the events already due arrive, so that a test can see that
  // nothing more happens.
  virtual void letEventsArrive() = 0;
  // Another application's window takes the keyboard.
  virtual void focusAnotherApplication() = 0;
};

// Defined once in each suite that compiles the shared tests.
std::unique_ptr<PanelDriver> makePanelDriver();

}  // namespace shared_tests
