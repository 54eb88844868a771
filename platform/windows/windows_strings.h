#pragma once

// Text across the platform boundary is UTF-8; Windows' own is UTF-16.

#include <string>
#include <string_view>

namespace platform::windows {

// Invalid sequences become U+FFFD.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

}  // namespace platform::windows
