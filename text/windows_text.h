#pragma once

// Text crosses every boundary of ours as UTF-8; Win32 takes and gives UTF-16.
// The one set of conversions between them, for every part of the helper that
// calls Windows: the file layer, start-up and the back-end.

#include <optional>
#include <string>
#include <string_view>

namespace text {

// Invalid UTF-8 gives nothing: a path changed by the conversion would name
// another file.
std::optional<std::wstring> widePath(std::string_view utf8);

// Invalid sequences (UTF-8 that is not, or a lone surrogate) become U+FFFD,
// as the system converts them.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

}  // namespace text
