#pragma once

// Text crosses the platform boundary as UTF-8; Win32 takes and gives UTF-16.
// These are the back-end's one pair of conversions.

#include <string>
#include <string_view>

namespace platform::windows {

// Invalid sequences become U+FFFD, as the system converts them.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

}  // namespace platform::windows
