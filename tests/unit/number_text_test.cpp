#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <locale>

namespace {

struct NumberCase {
  double value;
  std::string text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text; }

class NumberTextTest : public testing::TestWithParam<NumberCase> {};

// The texts std::to_chars gives for the same values.
TEST_P(NumberTextTest, IsTheShortestTextThatReadsBack) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

TEST_P(NumberTextTest, ReadsBackAsTheSameValue) {
  EXPECT_EQ(std::strtod(numberText(GetParam().value).c_str(), nullptr), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    testing::Values(
        // Whole numbers, as in frames.
        NumberCase{0, "0"}, NumberCase{64, "64"}, NumberCase{-68, "-68"}, NumberCase{1440, "1440"},
        NumberCase{10000, "10000"}, NumberCase{123456789012, "123456789012"},
        // Fractions.
        NumberCase{0.5, "0.5"}, NumberCase{100.5, "100.5"}, NumberCase{-1234.5678, "-1234.5678"},
        NumberCase{0.1, "0.1"}, NumberCase{0.30000000000000004, "0.30000000000000004"},
        NumberCase{1.0 / 3, "0.3333333333333333"}, NumberCase{0.001, "0.001"},
        // Where the exponent form is shorter.
        NumberCase{100000, "1e+05"}, NumberCase{1e15, "1e+15"}, NumberCase{1.5e300, "1.5e+300"},
        NumberCase{0.0001, "1e-04"}, NumberCase{1.25e-7, "1.25e-07"},
        // The ends of the range.
        NumberCase{1152921504606846976.0, "1152921504606846976"},
        NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        NumberCase{std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        // Subnormal: libc++'s streams report a failure when they read one.
        NumberCase{1e-310, "1e-310"}, NumberCase{-2.5e-320, "-2.5e-320"},
        NumberCase{std::numeric_limits<double>::denorm_min(), "5e-324"}));

TEST(NumberText, KeepsTheSignOfNegativeZero) { EXPECT_EQ(numberText(-0.0), "-0"); }

// A decimal comma in the program's locale must not reach the text.
TEST(NumberText, IgnoresTheGlobalLocale) {
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  std::string text = numberText(100.5);
  std::locale::global(previous);
  EXPECT_EQ(text, "100.5");
}

}  // namespace
