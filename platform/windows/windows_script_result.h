#pragma once

// Script evaluation with a result, on top of WebView2's ExecuteScript, which
// gives the value's JSON text and reports neither undefined (null) nor an
// exception (null as well). The script runs inside a wrapper that tells the
// three apart and hands back plain text. No Windows API, so it is tested on
// every platform.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::windows {

// `script` wrapped so that its completion value, or its exception, comes
// back as one JSON string: a tag ("v" value, "u" undefined, "e" error) and
// the text percent-encoded by encodeURIComponent, which leaves nothing for
// JSON to escape.
std::string evaluationScript(std::string_view script);

// The outcome of an evaluationScript from ExecuteScript's JSON text: as on
// the other platforms, a string gives its characters, a number its decimal
// form, undefined no value, anything else its JSON text, an exception the
// engine's message. Any other text (the page went away) is an error.
EvalResult evaluationResult(std::string_view resultJson);

}  // namespace platform::windows
