#include "exchange/status.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* kDefaultFailure = "Couldn't add the sound";

// A whole JSON number, 42.0 included; nothing for fractions and non-numbers.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
      return std::nullopt;
    }
    return value.get<std::int64_t>();
  }
  if (!value.is_number_float()) return std::nullopt;
  double number = value.get<double>();
  // 2^63 is the first double past the int64 range.
  if (std::trunc(number) != number || number < -9223372036854775808.0 ||
      number >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(number);
}

bool countsAsFailure(const nlohmann::json& status) {
  auto ok = status.find("ok");
  if (ok == status.end()) return false;
  if (ok->is_boolean()) return !ok->get<bool>();
  return ok->is_number() && ok->get<double>() == 0;
}

std::string failureText(const nlohmann::json& status) {
  auto msg = status.find("msg");
  return msg != status.end() && msg->is_string() ? msg->get<std::string>() : kDefaultFailure;
}

}  // namespace

std::optional<StatusAnswer> matchStatus(const std::optional<nlohmann::json>& status,
                                        std::int64_t awaitedSeq) {
  if (!status || !status->is_object()) return std::nullopt;
  auto seq = status->find("seq");
  if (seq == status->end() || wholeNumber(*seq) != awaitedSeq) return std::nullopt;
  if (!countsAsFailure(*status)) return StatusAnswer{};
  return StatusAnswer{true, failureText(*status)};
}
