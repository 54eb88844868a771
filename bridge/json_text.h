#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_files.h"

namespace simdjson::dom {
class parser;
}

// How a data file's text fares as one JSON value.
enum class JsonTextCheck { valid, notUtf8, notJson };

// The script `prefix` + jsonText + ")". Every non-ASCII character of the
// text is written as a \u escape: the page receives the same value, and
// WebKit takes an ASCII script several times faster. `jsonText` must have
// been found valid by JsonFileScript::load, so non-ASCII characters appear
// only inside strings.
void appendCallScript(std::string& script, std::string_view prefix, std::string_view jsonText);

// Turns a data file that holds one JSON value into a call into the page.
// Keeps its buffers and its parser from one file to the next until
// release(): files follow each other closely, and fresh memory costs more
// than reading and checking the text.
class JsonFileScript {
 public:
  // Buffers up to this size stay through release(): a small file costs no
  // fresh memory, and a helper that runs all day holds little for it.
  static constexpr std::size_t kKeptBytes = std::size_t{2} << 20;

  JsonFileScript();
  ~JsonFileScript();

  // How the file's text fares: valid when it is UTF-8 holding exactly one
  // JSON value, white space around it allowed; nothing when the file cannot
  // be read.
  std::optional<JsonTextCheck> load(const DataDir& data, std::string_view name);
  // prefix + the file's text + ")", once load() has found it valid.
  const std::string& script(std::string_view prefix);

  // Whether a buffer has grown beyond kKeptBytes.
  bool grown() const;
  // Gives back every buffer grown beyond kKeptBytes.
  void release();
  // What each part holds ready, in bytes: the text's and the script's
  // buffers, and the largest document the parser takes without growing
  // (its own buffers are several times that).
  struct Capacities {
    std::size_t text = 0, script = 0, parser = 0;
  };
  Capacities capacities() const;

 private:
  std::string text_;
  std::string script_;
  std::unique_ptr<simdjson::dom::parser> parser_;
};
