#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_files.h"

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
void appendCallScript(std::string& script, std::string_view prefix, std::string_view jsonText);

// Turns a data file that holds one JSON value into a call into the page.
// Keeps its buffers from one file to the next: on a large file, fresh
// memory costs more than reading and checking the text.
class JsonFileScript {
 public:
  // How the file's text fares; nothing when the file cannot be read.
  std::optional<JsonTextCheck> load(const DataDir& data, std::string_view name);
  // prefix + the file's text + ")", once load() has found it valid.
  const std::string& script(std::string_view prefix);

 private:
  std::string text_;
  std::string script_;
};
