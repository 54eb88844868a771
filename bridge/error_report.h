#pragma once

#include <string>
#include <string_view>

// The page's own errors, for test mode: a script run before the page's own
// that posts each uncaught error and unhandled rejection to the message
// handler as {"type": "uncaught", "kind": "error" or "rejection", "message",
// "source", "line", "column"}.
namespace page {

std::string errorReportScript(std::string_view handler);

}  // namespace page
