#pragma once

// What a suite supplies to run the shared web view rules on its back-end:
// the platform, a page it can load, a way to let the engine's answers
// arrive, and a way to end the page's process. On the fake the driver plays
// the engine and the page for the few scripts the rules run; a real
// back-end runs them.

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace shared_tests {

class WebViewDriver {
 public:
  virtual ~WebViewDriver() = default;

  virtual platform::Platform& platform() = 0;
  // The path of a small page that loads.
  virtual std::string pagePath() = 0;
  // Lets the back-end's events arrive until `holds` does, for several
  // seconds at most (a page's process takes a while to start); whether it
  // held.
  virtual bool settles(const std::function<bool()>& holds) = 0;
  // Lets the events already due arrive, so that a test can see that
  // nothing more happens.
  virtual void letEventsArrive() = 0;
  // Ends the process that runs the page in the panel's web view, as a
  // crash would.
  virtual void endPageProcess(platform::Panel& panel) = 0;
};

// Defined once in each suite that compiles the shared tests.
std::unique_ptr<WebViewDriver> makeWebViewDriver();

}  // namespace shared_tests
