#include "bridge/page_calls.h"

#include "bridge/js_string.h"

namespace page {

std::string openCall(const std::optional<std::string>& error) {
  return "Tallo.open(" + (error ? jsString(*error) : "null") + ")";
}

std::string closedCall() { return "Tallo.closed()"; }

}  // namespace page
