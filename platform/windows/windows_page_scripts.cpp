#include "platform/windows/windows_page_scripts.h"

#include <cstdio>

namespace platform::windows {

// The platform layer stands on nothing else of ours, so it has its own
// literal rather than the bridge's JSON one.
std::string jsStringLiteral(std::string_view text) {
  std::string literal = "\"";
  literal.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // U+2028 and U+2029 end a line in the string literals of older engines.
    if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
      literal += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else if (byte == '"' || byte == '\\') {
      literal += '\\';
      literal += char(byte);
    } else if (byte == '\n') {
      literal += "\\n";
    } else if (byte == '\r') {
      literal += "\\r";
    } else if (byte < 0x20) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(byte));
      literal += escape;
    } else {
      literal += char(byte);
    }
  }
  literal += '"';
  return literal;
}

std::string messageHandlerShim(std::string_view handlerName) {
  return "(() => {\n"
         "  if (window !== window.top) return;\n"
         "  const post = (body) => {\n"
         "    let json;\n"
         "    try { json = JSON.stringify(body); } catch (e) {}\n"
         "    window.chrome.webview.postMessage(typeof json === \"string\" ? json : \"\");\n"
         "  };\n"
         "  const webkit = window.webkit || (window.webkit = {});\n"
         "  const handlers = webkit.messageHandlers || (webkit.messageHandlers = {});\n"
         "  handlers[" +
         jsStringLiteral(handlerName) +
         "] = { postMessage: post };\n"
         "})();\n";
}

// An indirect eval runs the text as a script of the global scope, as it
// would run on its own.
std::string inMainFrameOnly(std::string_view script) {
  return "if (window === window.top) (0, eval)(" + jsStringLiteral(script) + ");\n";
}

}  // namespace platform::windows
