#include "test_channel/page_errors.h"

#include <cmath>
#include <cstdint>

namespace {

// Lines and columns as whole numbers; what the page gave that is none
// counts as unknown, 0.
std::int64_t wholeOrZero(double number) {
  bool usable = std::isfinite(number) && number >= 0 && number < 1e15;
  return usable ? static_cast<std::int64_t>(number) : 0;
}

}  // namespace

void PageErrors::keep(std::string kind, std::string message, std::string source, double line,
                      double column) {
  if (kept_.size() == kKept) {
    kept_.pop_front();
    ++dropped_;
  }
  kept_.push_back({{"kind", std::move(kind)},
                   {"message", std::move(message)},
                   {"source", std::move(source)},
                   {"line", wholeOrZero(line)},
                   {"column", wholeOrZero(column)}});
}

nlohmann::json PageErrors::replyFields() const {
  auto errors = nlohmann::json::array();
  for (const auto& error : kept_) errors.push_back(error);
  return {{"errors", std::move(errors)}, {"dropped", dropped_}};
}
