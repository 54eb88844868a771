// The command line: any argument vector. Reading it never fails, and each
// setting is what its option's value says, or its default when the option
// is missing or its value is not a number of the setting's range.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "fuzz/support/require.h"

namespace {

// Elements separated by NUL bytes, as in /proc/<pid>/cmdline; the first
// plays the program path.
std::vector<std::string> argumentVector(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  return args;
}

// A second, deliberately plain reading of "optional sign, then decimal
// digits only": the value, held wide and capped far beyond any setting's
// range, or nothing when the text is not of that form.
std::optional<__int128> plainDecimal(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr __int128 kCap = static_cast<__int128>(1) << 80;
  __int128 value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), kCap);
  }
  return negative ? -value : value;
}

template <typename T>
T expectedNumber(const std::optional<std::string>& value, T fallback) {
  if (!value) return fallback;
  auto number = plainDecimal(*value);
  if (!number || *number < std::numeric_limits<T>::min() ||
      *number > std::numeric_limits<T>::max()) {
    return fallback;
  }
  return static_cast<T>(*number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto args = argumentVector(data, size);
  const Settings settings =
      readSettings(args, {[] { return std::string("/cwd"); }, [] { return std::string("/tmp"); }});

  require(settings.extDir == arg(args, "--ext").value_or("/cwd"), "--ext or the working directory");
  require(settings.dataDir == arg(args, "--data").value_or("/tmp"),
          "--data or the temporary directory");
  require(settings.keyCode == expectedNumber<std::uint32_t>(arg(args, "--key"), 49),
          "--key as an unsigned 32-bit decimal, else 49");
  require(settings.keyMods == expectedNumber<std::uint32_t>(arg(args, "--mods"), 2048),
          "--mods as an unsigned 32-bit decimal, else 2048");
  require(settings.parentPid == expectedNumber<std::int32_t>(arg(args, "--parent"), 0),
          "--parent as a signed 32-bit decimal, else 0");
  const bool test = std::find(args.begin(), args.end(), "--test") != args.end();
  require(settings.testMode == test, "--test anywhere turns test mode on");
  require(
      settings.anyApp == (test || std::find(args.begin(), args.end(), "--any-app") != args.end()),
      "--any-app or --test anywhere keeps the hot key whatever is in front");
  require(settings.preload == (std::find(args.begin(), args.end(), "--preload") != args.end()),
          "--preload anywhere turns preloading on");
  return 0;
}
