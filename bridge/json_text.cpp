#include "bridge/json_text.h"

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

static_assert(DataDir::kReadSlack >= simdjson::SIMDJSON_PADDING);

namespace {

// simdjson refuses some valid text: integers beyond 64 bits and nesting
// deeper than its limit. The slower strict parser has the
// last word on those; it would stop at a NUL byte, which no JSON text holds.
bool acceptedBeyondSimdjsonLimits(simdjson::error_code error, const std::string& text) {
  if (error != simdjson::NUMBER_ERROR && error != simdjson::DEPTH_ERROR) return false;
  return text.find('\0') == std::string::npos && nlohmann::json::accept(text);
}

JsonTextCheck checkWith(simdjson::dom::parser& parser, const std::string& text) {
  if (!simdjson::validate_utf8(text.data(), text.size())) return JsonTextCheck::notUtf8;
  bool padded = text.capacity() >= text.size() + simdjson::SIMDJSON_PADDING;
  auto error = parser.parse(text.data(), text.size(), /*realloc_if_needed=*/!padded).error();
  if (error == simdjson::SUCCESS || acceptedBeyondSimdjsonLimits(error, text)) {
    return JsonTextCheck::valid;
  }
  return JsonTextCheck::notJson;
}

// Length of the UTF-8 sequence a lead byte opens (valid input assumed).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

char32_t decodeSequence(const unsigned char* bytes, size_t length) {
  char32_t code = bytes[0] & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
  return code;
}

void appendEscape(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  char escape[6] = {'\\',
                    'u',
                    kHex[(unit >> 12) & 0xF],
                    kHex[(unit >> 8) & 0xF],
                    kHex[(unit >> 4) & 0xF],
                    kHex[unit & 0xF]};
  out.append(escape, sizeof escape);
}

void appendEscaped(std::string& out, char32_t code) {
  if (code < 0x10000) {
    appendEscape(out, code);
    return;
  }
  code -= 0x10000;
  appendEscape(out, 0xD800 + (code >> 10));
  appendEscape(out, 0xDC00 + (code & 0x3FF));
}

// Bytes of escaped output for the text, so the script is allocated once.
size_t escapedLength(std::string_view text) {
  size_t length = 0;
  for (unsigned char byte : text) {
    if (byte < 0x80)
      length += 1;
    else if (byte >= 0xF0)
      length += 12;
    else if (byte >= 0xC0)
      length += 6;
  }
  return length;
}

size_t asciiRunLength(const char* begin, const char* end) {
  const char* at = begin;
  while (end - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if (word & 0x8080808080808080ULL) break;
    at += 8;
  }
  while (at < end && static_cast<unsigned char>(*at) < 0x80) ++at;
  return static_cast<size_t>(at - begin);
}

}  // namespace

void appendCallScript(std::string& script, std::string_view prefix, std::string_view jsonText) {
  script.reserve(script.size() + prefix.size() + escapedLength(jsonText) + 1);
  script.append(prefix);
  const char* at = jsonText.data();
  const char* end = at + jsonText.size();
  while (at < end) {
    size_t run = asciiRunLength(at, end);
    script.append(at, run);
    at += run;
    if (at == end) break;
    auto* bytes = reinterpret_cast<const unsigned char*>(at);
    size_t length = sequenceLength(bytes[0]);
    appendEscaped(script, decodeSequence(bytes, length));
    at += length;
  }
  script.push_back(')');
}

JsonFileScript::JsonFileScript() : parser_(std::make_unique<simdjson::dom::parser>()) {}

JsonFileScript::~JsonFileScript() = default;

std::optional<JsonTextCheck> JsonFileScript::load(const DataDir& data, std::string_view name) {
  if (!data.readInto(name, text_)) return std::nullopt;
  return checkWith(*parser_, text_);
}

const std::string& JsonFileScript::script(std::string_view prefix) {
  script_.clear();
  appendCallScript(script_, prefix, text_);
  return script_;
}

bool JsonFileScript::grown() const {
  return text_.capacity() > kKeptBytes || script_.capacity() > kKeptBytes ||
         parser_->capacity() > kKeptBytes;
}

void JsonFileScript::release() {
  if (text_.capacity() > kKeptBytes) std::string().swap(text_);
  if (script_.capacity() > kKeptBytes) std::string().swap(script_);
  if (parser_->capacity() > kKeptBytes) parser_ = std::make_unique<simdjson::dom::parser>();
}

JsonFileScript::Capacities JsonFileScript::capacities() const {
  return {text_.capacity(), script_.capacity(), parser_->capacity()};
}
