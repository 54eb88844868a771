#pragma once

// The scripts the web view adds to every page. Plain text, no Windows API, so
// they are tested on every platform.

#include <string>
#include <string_view>

namespace platform::windows {

// The JavaScript string literal, quotes included, whose value is the UTF-8
// `text`: quotes, backslashes, control characters and the two line
// separators escaped, everything else as it is.
std::string jsStringLiteral(std::string_view text);

// Defines window.webkit.messageHandlers[handlerName].postMessage(body), the
// way WebKit's pages post, on top of WebView2's message channel: the body
// goes over as its JSON text, or as the empty string when it has none, so
// one page serves every platform.
std::string messageHandlerShim(std::string_view handlerName);

// `script` run in the page's main frame only: scripts added at document
// creation run in every frame.
std::string inMainFrameOnly(std::string_view script);

}  // namespace platform::windows
