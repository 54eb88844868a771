#include "text/number_text.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

// Apple's libc++ has no floating-point std::to_chars before macOS 13.3, so
// the digits come from the streams in the classic locale: the fewest
// correctly rounded significant digits that read back as the same value.

namespace {

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros; "0" for zero
  int exponent = 0;    // power of ten of the first digit
};

std::string formatted(double magnitude, std::ios_base::fmtflags format, int precision) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(format, std::ios_base::floatfield);
  out << std::setprecision(precision) << magnitude;
  return out.str();
}

// The value read decides; the stream's fail bit counts only from the normal
// range up. There libstdc++ reads a number beyond the largest double as that
// double and sets the bit, its only sign of the overflow. Below, libc++ sets
// the bit whenever strtod reports a range error, as it does for a subnormal
// result, yet keeps the value read, exact or not.
bool readsBackAs(const std::string& text, double magnitude) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double read = 0;
  in >> read;
  if (read != magnitude) return false;
  return !in.fail() || magnitude < std::numeric_limits<double>::min();
}

// Splits the classic scientific form "d.ddde+XX" into digits and exponent.
Decimal decimalOf(const std::string& text) {
  auto e = text.find('e');
  Decimal decimal;
  for (char c : text.substr(0, e)) {
    if (c != '.') decimal.digits += c;
  }
  decimal.exponent = std::atoi(text.c_str() + e + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

Decimal shortestDecimal(double magnitude) {
  constexpr int kMostDigits = 17;  // always enough for a double
  std::string text;
  for (int precision = 0; precision < kMostDigits; ++precision) {
    text = formatted(magnitude, std::ios_base::scientific, precision);
    if (readsBackAs(text, magnitude)) break;
  }
  return decimalOf(text);
}

// A whole number is written with all its digits, as std::to_chars does:
// 2^60 is 1152921504606846976, not the shortest digits padded with zeros.
std::string fixedForm(const Decimal& d, double magnitude) {
  int count = int(d.digits.size());
  if (d.exponent >= count - 1) return formatted(magnitude, std::ios_base::fixed, 0);
  if (d.exponent >= 0)
    return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
  return "0." + std::string(-d.exponent - 1, '0') + d.digits;
}

std::string exponentForm(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  int power = std::abs(d.exponent);
  return text + (d.exponent < 0 ? "e-" : "e+") + (power < 10 ? "0" : "") + std::to_string(power);
}

}  // namespace

std::string numberText(double value) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  Decimal decimal = shortestDecimal(std::fabs(value));
  std::string fixed = fixedForm(decimal, std::fabs(value));
  std::string exponent = exponentForm(decimal);
  return sign + (exponent.size() < fixed.size() ? exponent : fixed);
}
