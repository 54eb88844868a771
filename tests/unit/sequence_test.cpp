#include "exchange/sequence.h"

#include <gtest/gtest.h>

namespace {

struct SequenceCase {
  const char* name;
  double now;
  std::int64_t last;
  std::int64_t next;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class SequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, IsTheMillisecondClockUnlessThatRepeatsTheLastNumberOrIsZero) {
  EXPECT_EQ(nextSequenceNumber(GetParam().now, GetParam().last), GetParam().next);
}

const SequenceCase kCases[] = {
    {"Milliseconds", 1'712'345'678.25, 0, 345'678'250},
    {"TruncatedNotRounded", 1'712'345'678.99951171875, 0, 345'678'999},
    {"SameMillisecondTakesTheNext", 1'712'345'678.25, 345'678'250, 345'678'251},
    {"ThirdInTheSameMillisecondDiffersFromTheSecond", 1'712'345'678.25, 345'678'251, 345'678'250},
    // 0 would never be awaited: it moves on as a repeated number does.
    {"ZeroTakesOne", 1'000'000'000.0, 5, 1},
    {"ZeroAfterZeroTakesOne", 1'000'000'000.0, 0, 1},
    {"ZeroAfterOneTakesTwo", 1'000'000'000.0, 1, 2},
    {"LastNumberRepeatedWrapsPastZeroToOne", 1'000'000'000.0 - 0.0009765625, 999'999'999, 1},
};

INSTANTIATE_TEST_SUITE_P(Clocks, SequenceTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
