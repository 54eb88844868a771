/*
 * Wraps a script so that its outcome comes back as one string, and reads that string again.
 * evaluationScript sets the script, as a string literal, between the two wrapper halves;
 * evaluationResult checks the quotes, takes the tag and decodes the rest. The wrapper's tags and
 * encoding must match what evaluationResult accepts, so they change together.
 */
#include "platform/windows/windows_script_result.h"

#include <optional>

#include "platform/windows/windows_page_scripts.h"

namespace platform::windows {

namespace {

constexpr std::string_view kNotEvaluated = "the script was not evaluated";

// Lone surrogates have no UTF-8 form and make encodeURIComponent throw: they
// become U+FFFD, as a conversion to UTF-8 would make them.
constexpr std::string_view kWrapperStart =
    "(() => {\n"
    "  const wellFormed = (text) => text.replace(\n"
    "      /[\\uD800-\\uDBFF](?![\\uDC00-\\uDFFF])|(?<![\\uD800-\\uDBFF])[\\uDC00-\\uDFFF]/g,\n"
    "      \"\\uFFFD\");\n"
    "  const tagged = (tag, text) => tag + encodeURIComponent(wellFormed(text));\n"
    "  let value;\n"
    "  try {\n"
    "    value = (0, eval)(";
// Numbers bypass JSON.stringify, which would turn NaN and Infinity into null. A function has no
// JSON text and a cyclic object throws, so both end as undefined.
constexpr std::string_view kWrapperEnd =
    ");\n"
    "  } catch (error) {\n"
    "    let message;\n"
    "    try { message = String(error); } catch (e) { message = \"exception\"; }\n"
    "    return tagged(\"e\", message);\n"
    "  }\n"
    "  if (value === undefined) return \"u\";\n"
    "  if (typeof value === \"string\") return tagged(\"v\", value);\n"
    "  if (typeof value === \"number\") return tagged(\"v\", String(value));\n"
    "  let json;\n"
    "  try { json = JSON.stringify(value); } catch (e) {}\n"
    "  return typeof json === \"string\" ? tagged(\"v\", json) : \"u\";\n"
    "})()";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"' || text[i] == '\\') return std::nullopt;  // not our encoding
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must be present: "%4" at the end is refused, while "%4A" gives 4 * 16 + 10 = 74,
    // the letter J.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += char(high * 16 + low);
    i += 2;
  }
  return decoded;
}

}  // namespace

// The script reaches eval as text, so even a syntax error is thrown inside the wrapper's try and
// comes back tagged as an error.
std::string evaluationScript(std::string_view script) {
  std::string wrapped(kWrapperStart);
  wrapped += jsStringLiteral(script);
  wrapped += kWrapperEnd;
  return wrapped;
}

EvalResult evaluationResult(std::string_view resultJson) {
  // The shortest reply is a quoted u, 3 characters, which leaves 3 - 3 = 0 to decode; a bare null
  // has no quotes and is refused.
  if (resultJson.size() < 3 || resultJson.front() != '"' || resultJson.back() != '"')
    return {std::nullopt, std::string(kNotEvaluated)};
  const char tag = resultJson[1];
  std::optional<std::string> text = percentDecoded(resultJson.substr(2, resultJson.size() - 3));
  if (!text) return {std::nullopt, std::string(kNotEvaluated)};
  if (tag == 'u' && text->empty()) return {};
  if (tag == 'v') return {std::move(text), std::nullopt};
  if (tag == 'e') return {std::nullopt, std::move(text)};
  return {std::nullopt, std::string(kNotEvaluated)};
}

}  // namespace platform::windows
