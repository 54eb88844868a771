// Test channel commands: any bytes in "test.json". A command is decoded only
// when its "do" names a verb; its "id" comes back unchanged in a reply that
// can always be written; a frame of any four numbers reads back as the same
// numbers.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "exchange/exchange_files.h"
#include "fuzz/support/controller_rig.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_files.h"
#include "test_channel/test_command.h"
#include "test_channel/test_reply.h"

namespace {

ControllerRig& loaded() {
  static ControllerRig controller(/*testMode=*/true);
  return controller;
}

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Reads "{{x, y}, {width, height}}" back.
void requireFrameReadsBack(const platform::Rect& frame) {
  const std::string text = test_channel::frameText(frame);
  const double expected[] = {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
  const std::string_view separators[] = {"{{", ", ", "}, {", ", ", "}}"};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    require(std::string_view(at, end - at).starts_with(separators[i]), "the frame's punctuation");
    at += separators[i].size();
    double number = 0;
    auto [next, error] = std::from_chars(at, end, number);
    require(error == std::errc{} && sameNumber(number, expected[i]),
            "each number of the frame reads back as itself");
    at = next;
  }
  require(std::string_view(at, end - at) == separators[4], "the frame ends where it should");
}

// Any bit patterns at all, NaN and infinities included, from the input's
// first 32 bytes.
platform::Rect frameFrom(const std::uint8_t* data, std::size_t size) {
  double numbers[4] = {};
  std::memcpy(numbers, data, std::min(size, sizeof numbers));
  return {{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
}

bool namesAVerb(const nlohmann::json& command) {
  static const std::set<std::string, std::less<>> verbs{"show", "hide", "toggle", "state",
                                                        "eval", "snap", "errors"};
  if (!command.is_object()) return false;
  auto verb = command.find("do");
  return verb != command.end() && verb->is_string() && verbs.count(verb->get<std::string>()) > 0;
}

void requireDecodedAsWritten(const nlohmann::json& command, const test_channel::Command& decoded) {
  require(decoded.id == command.value("id", nlohmann::json(0)), "the id is kept unchanged, or 0");
  require(!nlohmann::json({{"id", decoded.id}}).dump().empty(), "a reply can always be written");
}

// The verbs answered within the tick that takes them.
bool answersAtOnce(const test_channel::Verb& verb) {
  return !std::holds_alternative<test_channel::Eval>(verb) &&
         !std::holds_alternative<test_channel::Snap>(verb);
}

// Through the channel itself: a verb answered at once leaves its reply, with
// the command's id, in "test-out.json"; the others complete as the web view
// reports back, with nothing to show and no file to write.
void requireChannelAnswers(const std::optional<test_channel::Command>& decoded) {
  auto& loadedController = loaded();
  std::remove(appendPathComponent(scratchDir(), "test-out.json").c_str());
  loadedController.controller->testTick();
  const auto reply = DataDir(scratchDir()).readJSON("test-out.json");
  if (decoded && answersAtOnce(decoded->verb)) {
    require(reply && (*reply)["id"] == decoded->id, "the reply carries the command's id");
  } else if (decoded && std::holds_alternative<test_channel::Eval>(decoded->verb)) {
    loadedController.fake.webView().completeEvaluation({std::nullopt, std::nullopt});
  } else if (decoded && std::holds_alternative<test_channel::Snap>(decoded->verb)) {
    loadedController.fake.webView().completeSnapshot(std::nullopt);
  } else {
    require(!reply, "a command without a known verb gets no reply");
  }
  loadedController.takeScripts();
  loadedController.fake.advance(0.1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  requireFrameReadsBack(frameFrom(data, size));

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto command = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  const auto decoded = test_channel::decode(command);
  if (decoded) requireDecodedAsWritten(command, *decoded);
  require(decoded.has_value() == namesAVerb(command),
          "a command is decoded exactly when do names a verb");

  writeScratchFile("test.json", bytes);
  const auto taken = DataDir(scratchDir()).readJSON("test.json");
  requireChannelAnswers(taken ? test_channel::decode(*taken) : std::nullopt);
  return 0;
}
