#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The process-wide settings, read once from the command line and fixed
// before the controller exists.
struct Settings {
  std::string extDir;            // holds the page "tallo.html"
  std::string dataDir;           // the exchange directory
  std::uint32_t keyCode = 49;    // macOS virtual key code: Space
  std::uint32_t keyMods = 2048;  // Carbon modifier mask: Option
  std::int32_t parentPid = 0;    // the process whose end ends this one
  bool testMode = false;         // the test command channel is on
  bool preload = false;          // "sounds.json" reaches the page while the panel is hidden
};

// The element that follows the first element equal to `name`, the program
// path included in the search.
std::optional<std::string> arg(const std::vector<std::string>& args, std::string_view name);

// The directories are asked for only when their option gives no value.
struct DefaultDirectories {
  std::function<std::string()> current;
  std::function<std::string()> temporary;
};

Settings readSettings(const std::vector<std::string>& args, const DefaultDirectories& defaults);
