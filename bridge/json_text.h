#pragma once

#include <string>
#include <string_view>

// How a data file's text fares as one JSON value.
enum class JsonTextCheck { valid, notUtf8, notJson };

// Checks that `text` is UTF-8 holding exactly one JSON value, white space
// around it allowed. Reuses one parser, so large files cost no fresh
// allocation on every change.
JsonTextCheck checkJsonText(const std::string& text);

// The script `prefix` + jsonText + ")". Every non-ASCII character of the
// text is written as a \u escape: the page receives the same value, and
// WebKit takes an ASCII script several times faster. `jsonText` must have
// passed checkJsonText, so non-ASCII characters appear only inside strings.
std::string callScript(std::string_view prefix, std::string_view jsonText);
