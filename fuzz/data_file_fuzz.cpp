// Data files the extension hands to the page ("sounds.json", "online.json"):
// any bytes at all. A script is built only from text that is one JSON value,
// and the value the script hands the page is the file's value.
//
// The second opinion on "one JSON value" is nlohmann's parser. Where it and
// the helper's check disagree, the input is reported on stderr rather than
// treated as a failure: simdjson and nlohmann differ on purpose in a few
// places (a byte order mark, which nlohmann skips), and the run should tell
// which ones it meets.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json_text.h"
#include "fuzz/support/controller_rig.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_files.h"

namespace {

ControllerRig& loaded() {
  static ControllerRig controller;
  return controller;
}

// Each kind of disagreement is shown the first few times.
void reportDisagreement(std::string kind, std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) kind += ", after a byte order mark";
  static std::map<std::string, int> seen;
  if (++seen[kind] > 3) return;
  std::fprintf(stderr, "disagreement (%s): %s\n", kind.c_str(), printable(text).c_str());
}

bool nlohmannAccepts(const std::string& text) {
  // It takes a NUL byte for the end of its input.
  return text.find('\0') == std::string::npos && nlohmann::json::accept(text);
}

// The scripts that call the page function `prefix` opens.
std::vector<std::string> callsOf(const std::vector<std::string>& scripts, std::string_view prefix) {
  std::vector<std::string> calls;
  for (const auto& script : scripts) {
    if (script.starts_with(prefix)) calls.push_back(script);
  }
  return calls;
}

void requireSameValue(const std::string& script, std::string_view prefix, const std::string& text) {
  require(script.ends_with(")"), "the call is closed");
  const std::string argument = script.substr(prefix.size(), script.size() - prefix.size() - 1);
  for (unsigned char c : argument) require(c < 0x80, "the script is ASCII");
  if (!nlohmannAccepts(text)) {
    reportDisagreement("the check accepts, nlohmann refuses", text);
    return;
  }
  const auto handed = nlohmann::json::parse(argument, nullptr, /*allow_exceptions=*/false);
  require(!handed.is_discarded() && handed == nlohmann::json::parse(text),
          "the page gets the file's value");
}

// The file goes through one of the controller's two ways into the page.
void requirePushedOnlyWhenValid(const std::string& text, bool valid, const std::string& file,
                                std::string_view prefix) {
  auto& loadedController = loaded();
  writeScratchFile(file, text);
  if (file == "sounds.json") {
    loadedController.controller->loadSoundsIfChanged();
  } else {
    loadedController.controller->tick();
  }
  const auto calls = callsOf(loadedController.takeScripts(), prefix);
  require(calls.size() == (valid ? 1 : 0), "a script is built exactly from valid text");
  if (valid) requireSameValue(calls.front(), prefix, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  writeScratchFile("data.json", text);
  static JsonFileScript script;
  const bool valid = script.load(DataDir(scratchDir()), "data.json") == JsonTextCheck::valid;
  if (!valid && nlohmannAccepts(text))
    reportDisagreement("nlohmann accepts, the check refuses", text);
  requirePushedOnlyWhenValid(text, valid, "sounds.json", "Tallo.setData(");
  requirePushedOnlyWhenValid(text, valid, "online.json", "Tallo.setOnline && Tallo.setOnline(");
  return 0;
}
