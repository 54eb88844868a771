#include "platform/macos/macos_strings.h"

namespace platform::macos_strings {

NSString* toNSString(const std::string& text) {
  NSString* converted = [[NSString alloc] initWithBytes:text.data()
                                                 length:text.size()
                                               encoding:NSUTF8StringEncoding];
  return converted ? converted : @"";
}

// Through the UTF-8 bytes rather than UTF8String, which ends at the first NUL
// a page's string may hold; a lone surrogate, which JavaScript strings allow,
// is converted lossily instead of losing the whole text.
std::string fromNSString(NSString* text) {
  return fromNSData([text dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:YES]);
}

std::string fromNSData(NSData* bytes) {
  if (!bytes) return std::string();
  return std::string(static_cast<const char*>(bytes.bytes), bytes.length);
}

}  // namespace platform::macos_strings
