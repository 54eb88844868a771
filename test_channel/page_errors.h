#pragma once

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

// The page's errors that test mode keeps for the "errors" verb: what the page
// did not catch, the helper's calls into it included (WebKit reports an
// exception in an evaluated script as uncaught too). A page that throws on
// every frame must not grow the helper without end, so only the latest are
// kept, and the reply says how many older ones were dropped.
class PageErrors {
 public:
  static constexpr std::size_t kKept = 100;

  // `kind`: "error" or "rejection"; `source`, `line` and `column` where the
  // page's engine says it happened (empty and 0 when it does not).
  void keep(std::string kind, std::string message, std::string source, double line, double column);

  // The reply's fields besides "id": "errors", oldest first, and "dropped".
  nlohmann::json replyFields() const;

 private:
  std::deque<nlohmann::json> kept_;
  std::size_t dropped_ = 0;
};
