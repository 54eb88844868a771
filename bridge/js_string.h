#pragma once

#include <string>
#include <string_view>

// The JS string literal, quotes included, whose value is `text`. Text that
// is not UTF-8 gives the empty literal.
std::string jsString(std::string_view text);
