// Answers in "status.json": any bytes the extension may leave there while a
// command awaits its answer. An answer matches only the awaited sequence
// number; a matching failure reopens the panel with the extension's text,
// which reaches the page intact inside a string literal.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "exchange/exchange_files.h"
#include "exchange/status.h"
#include "fuzz/support/controller_rig.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_files.h"

namespace {

constexpr std::int64_t kOtherSeq = 42;
// Commands are numbered by the millisecond modulo this.
constexpr std::int64_t kNumbers = 1'000'000'000;

ControllerRig& loaded() {
  static ControllerRig rig;
  return rig;
}

// The number the answer names when it is a whole number of the int64 range
// (so that answers get to match); another one otherwise.
std::int64_t awaitedFor(const std::optional<nlohmann::json>& status) {
  if (!status || !status->contains("seq")) return kOtherSeq;
  const auto& seq = (*status)["seq"];
  if (seq.is_number_integer() &&
      !(seq.is_number_unsigned() && seq.get<std::uint64_t>() > INT64_MAX)) {
    return seq.get<std::int64_t>();
  }
  if (seq.is_number_float() && std::abs(seq.get<double>()) < 9e18) {
    return static_cast<std::int64_t>(seq.get<double>());
  }
  return kOtherSeq;
}

bool namesSeq(const nlohmann::json& status, std::int64_t awaited) {
  const auto& seq = status["seq"];
  if (seq.is_number_integer()) return seq == nlohmann::json(awaited);
  return seq.is_number_float() && seq.get<double>() == static_cast<double>(awaited);
}

void requireAnswerFits(const nlohmann::json& status, std::int64_t awaited,
                       const StatusAnswer& answer) {
  require(namesSeq(status, awaited), "an answer matches only its own sequence number");
  const auto ok = status.find("ok");
  const bool failed = ok != status.end() && (*ok == false || (ok->is_number() && *ok == 0));
  require(answer.failed == failed, "only ok false or 0 is a failure");
  const auto msg = status.find("msg");
  if (failed && msg != status.end() && msg->is_string()) {
    require(answer.message == msg->get<std::string>(), "the extension's text is shown as is");
  }
}

// The error text handed to the page by the script that opened the panel.
std::optional<std::string> openedWith(const std::vector<std::string>& scripts) {
  const std::string prefix = "Tallo.open(";
  for (const auto& script : scripts) {
    if (script.rfind(prefix, 0) != 0 || script.back() != ')') continue;
    auto argument =
        nlohmann::json::parse(script.substr(prefix.size(), script.size() - prefix.size() - 1),
                              nullptr, /*allow_exceptions=*/false);
    require(argument.is_string(), "the error reaches the page as one string literal");
    return argument.get<std::string>();
  }
  return std::nullopt;
}

// A time at which a command is numbered `seq`: 10^12 ms is a multiple of
// kNumbers, and the half millisecond keeps rounding off the boundary.
double timeOfNumber(std::int64_t seq) {
  return 1'000'000'000.0 + (static_cast<double>(seq) + 0.5) / 1000;
}

// Makes the controller await the answer numbered `seq`, through an "add" the
// page posts. A number equal to the last one taken would move on, so a "fav"
// first takes another.
void awaitNumber(ControllerRig& rig, std::int64_t seq) {
  rig.fake.clock = timeOfNumber((seq + 1) % kNumbers);
  rig.fake.webView().postMessage(R"({"type":"fav","id":"s1"})");
  rig.fake.clock = timeOfNumber(seq);
  rig.fake.webView().postMessage(R"({"type":"add","id":"s1"})");
  const auto awaited = rig.controller->state().awaited;
  require(awaited && awaited->seq == seq, "an add awaits its own number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeScratchFile("status.json", {reinterpret_cast<const char*>(data), size});
  const auto status = DataDir(scratchDir()).readJSON("status.json");
  const std::int64_t awaited = awaitedFor(status);
  const auto answer = matchStatus(status, awaited);
  if (answer) requireAnswerFits(*status, awaited, *answer);
  const std::int64_t other = awaited ^ 1;
  require(!matchStatus(status, other) || namesSeq(*status, other),
          "an answer for one command never matches another");

  // No command is ever numbered otherwise.
  if (awaited <= 0 || awaited >= kNumbers) return 0;
  auto& loadedController = loaded();
  Controller& controller = *loadedController.controller;
  awaitNumber(loadedController, awaited);
  loadedController.takeScripts();
  controller.tick();
  require(!controller.state().awaited == answer.has_value(), "a match ends the wait");
  const auto shown = openedWith(loadedController.takeScripts());
  require(shown.has_value() == (answer && answer->failed), "only a failure opens the panel");
  if (shown) require(*shown == answer->message, "the page gets the failure's text unchanged");
  loadedController.fake.advance(0.1);
  controller.hide();
  loadedController.takeScripts();
  return 0;
}
