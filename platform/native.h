#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The back-end this build was configured with. Call once.
std::unique_ptr<Platform> createNativePlatform();

// Ends the process with status 0 on SIGTERM. Safe to install before
// anything else exists, so that no moment of start-up ends differently.
void exitOnTermination();

}  // namespace platform
