#include "exchange/sequence.h"

#include <cmath>

namespace {

constexpr std::int64_t kModulus = 1'000'000'000;

}  // namespace

std::int64_t nextSequenceNumber(double nowSeconds, std::int64_t last) {
  auto milliseconds = static_cast<std::int64_t>(std::trunc(nowSeconds * 1000));
  std::int64_t next = milliseconds % kModulus;
  // 0 is the controller's "nothing awaited": a command numbered 0 could never
  // be answered, so 0 moves on to 1 as a repeated number does.
  while (next == 0 || next == last) next = (next + 1) % kModulus;
  return next;
}
