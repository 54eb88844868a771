#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

// The element that follows the first element equal to `name`, the program
// path included in the search.
std::optional<std::string> arg(const std::vector<std::string>& args, std::string_view name);

// The directories are asked for only when their option gives no value.
struct DefaultDirectories {
  std::function<std::string()> current;
  std::function<std::string()> data;
};

Settings readSettings(const std::vector<std::string>& args, const DefaultDirectories& defaults);
