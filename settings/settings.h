#pragma once

#include <cstdint>
#include <string>

// The process-wide settings, read once from the command line and fixed
// before the controller exists.
struct Settings {
  std::string extDir;            // holds the page "tallo.html"
  std::string dataDir;           // the exchange directory
  std::uint32_t keyCode = 49;    // macOS virtual key code: Space
  std::uint32_t keyMods = 2048;  // Carbon modifier mask: Option
  std::int32_t parentPid = 0;    // the process whose end ends this one
  bool testMode = false;         // the test command channel is on, the web view inspectable
  bool anyApp = false;           // the hot key stays registered whatever application is in front
  bool preload = false;          // "sounds.json" reaches the page while the panel is hidden
};
