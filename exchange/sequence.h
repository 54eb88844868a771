#pragma once

#include <cstdint>

// A command's sequence number: the wall-clock milliseconds modulo
// 1,000,000,000. Two commands in the same millisecond would share one, and
// the extension would miss the second, so a number equal to the last one
// taken moves on to the next. So does 0, so that no command carries the
// number that reads as "none": the numbers run from 1 to 999,999,999.
std::int64_t nextSequenceNumber(double nowSeconds, std::int64_t last);
