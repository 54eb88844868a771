#include "platform/macos/macos_script_result.h"

#include <optional>

#include "platform/macos/macos_strings.h"

namespace platform::macos_script_result {

namespace {

using macos_strings::fromNSString;

// NSJSONSerialization raises on what it cannot write and judges only arrays
// and objects at the top, so the value is judged inside an array first, then
// written alone.
std::optional<std::string> jsonText(id value) {
  if (!value || ![NSJSONSerialization isValidJSONObject:@[ value ]]) return std::nullopt;
  NSData* json = [NSJSONSerialization dataWithJSONObject:value
                                                 options:NSJSONWritingFragmentsAllowed
                                                   error:nil];
  if (!json) return std::nullopt;
  return macos_strings::fromNSData(json);
}

std::string textOf(id value) {
  if ([value isKindOfClass:[NSString class]]) return fromNSString(value);
  if ([value isKindOfClass:[NSNumber class]]) return fromNSString([value stringValue]);
  if (std::optional<std::string> json = jsonText(value)) return *json;
  return fromNSString([value description]);
}

}  // namespace

EvalResult evalResultOf(id value, NSError* error) {
  if (error) return {std::nullopt, fromNSString(error.localizedDescription)};
  if (!value) return {};
  return {textOf(value), std::nullopt};
}

std::string messageBodyJson(id body) { return jsonText(body).value_or(std::string()); }

}  // namespace platform::macos_script_result
