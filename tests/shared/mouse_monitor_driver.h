#pragma once

// What a suite supplies to run the shared mouse-monitor tests on its
// back-end: the platform, and a way to make one left-button release reach
// this process. The fake delivers it at once; a real back-end has the
// window system deliver it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"

namespace shared_tests {

class MouseMonitorDriver {
 public:
  virtual ~MouseMonitorDriver() = default;

  virtual platform::Platform& platform() = 0;
  // One release of the left button, dispatched to every monitor by the time
  // this returns.
  virtual ::testing::AssertionResult releaseLeftButton() = 0;
};

// Defined once in each suite that compiles the shared tests.
std::unique_ptr<MouseMonitorDriver> makeMouseMonitorDriver();

}  // namespace shared_tests
