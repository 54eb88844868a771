#pragma once

// Text between the helper's UTF-8 strings and Foundation's.

#import <Foundation/Foundation.h>

#include <string>

namespace platform::macos_strings {

// Text that is not UTF-8 becomes the empty string rather than nil, which the
// Cocoa calls that take it would reject.
NSString* toNSString(const std::string& text);
std::string fromNSString(NSString* text);  // nil gives the empty string
std::string fromNSData(NSData* bytes);     // nil gives the empty string

}  // namespace platform::macos_strings
