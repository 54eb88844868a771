#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <limits>

std::optional<std::string> arg(const std::vector<std::string>& args, std::string_view name) {
  auto found = std::find(args.begin(), args.end(), name);
  if (found == args.end() || std::next(found) == args.end()) return std::nullopt;
  return *std::next(found);
}

namespace {

struct SignedDigits {
  bool negative = false;
  std::string_view digits;
};

// Splits off one optional sign; nothing unless the rest is one or more ASCII
// digits.
std::optional<SignedDigits> splitSign(std::string_view text) {
  SignedDigits result;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    result.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  result.digits = text;
  return result;
}

template <typename T>
std::optional<T> parseDigits(std::string_view digits) {
  T value{};
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Decimal integers with an optional sign and nothing else; nothing when the
// text is not one or does not fit.
std::optional<std::uint32_t> parseUnsigned(std::string_view text) {
  auto split = splitSign(text);
  if (!split) return std::nullopt;
  auto value = parseDigits<std::uint32_t>(split->digits);
  if (!value || (split->negative && *value != 0)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> parseSigned(std::string_view text) {
  auto split = splitSign(text);
  if (!split) return std::nullopt;
  // Parsed wide so that -2147483648, whose magnitude does not fit, is taken.
  auto magnitude = parseDigits<std::uint64_t>(split->digits);
  constexpr auto kMostNegative = std::uint64_t{1} << 31;
  if (!magnitude || *magnitude > kMostNegative) return std::nullopt;
  auto value = static_cast<std::int64_t>(*magnitude);
  if (split->negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

template <typename T>
T numberOption(const std::vector<std::string>& args, std::string_view name, T fallback,
               std::optional<T> (*parse)(std::string_view)) {
  auto value = arg(args, name);
  if (!value) return fallback;
  return parse(*value).value_or(fallback);
}

// A flag counts wherever it stands, even as another option's value.
bool flag(const std::vector<std::string>& args, std::string_view name) {
  return std::find(args.begin(), args.end(), name) != args.end();
}

}  // namespace

Settings readSettings(const std::vector<std::string>& args, const DefaultDirectories& defaults) {
  Settings settings;
  auto ext = arg(args, "--ext");
  settings.extDir = ext ? *ext : defaults.current();
  auto data = arg(args, "--data");
  settings.dataDir = data ? *data : defaults.data();
  // A missing or unreadable number keeps the default of Settings.
  settings.keyCode = numberOption(args, "--key", settings.keyCode, parseUnsigned);
  settings.keyMods = numberOption(args, "--mods", settings.keyMods, parseUnsigned);
  settings.parentPid = numberOption(args, "--parent", settings.parentPid, parseSigned);
  settings.testMode = flag(args, "--test");
  // A test drives the panel with no After Effects in front.
  settings.anyApp = settings.testMode || flag(args, "--any-app");
  settings.preload = flag(args, "--preload");
  return settings;
}
