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
#include "support/loaded_controller.h"
#include "support/require.h"
#include "support/scratch_files.h"

namespace {

constexpr std::int64_t kOtherSeq = 42;

LoadedController& loaded() {
  static LoadedController controller;
  return controller;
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

  if (awaited <= 0) return 0;  // nothing is awaited under such a number
  auto& loadedController = loaded();
  Controller& controller = *loadedController.controller;
  controller.waitingSeq = awaited;
  controller.waitUntil = loadedController.fake.now() + 60;
  controller.tick();
  require((controller.waitingSeq == 0) == answer.has_value(), "a match ends the wait");
  const auto shown = openedWith(loadedController.takeScripts());
  require(shown.has_value() == (answer && answer->failed), "only a failure opens the panel");
  if (shown) require(*shown == answer->message, "the page gets the failure's text unchanged");
  loadedController.fake.advance(0.1);
  controller.hide();
  loadedController.takeScripts();
  return 0;
}
