#include "tests/e2e/support/page.h"

namespace e2e {

std::optional<std::string> Page::run(const std::string& script) {
  const auto reply = channel_.eval(script);
  if (!reply || !reply->value("error", nlohmann::json()).is_null()) return std::nullopt;
  const auto result = reply->value("result", nlohmann::json());
  if (!result.is_string()) return std::nullopt;
  return result.get<std::string>();
}

::testing::AssertionResult Page::post(const nlohmann::json& body) { return postAll({body}); }

::testing::AssertionResult Page::postAll(const std::vector<nlohmann::json>& bodies) {
  std::string script;
  for (const auto& body : bodies) script += "post(" + body.dump() + ");";
  if (run(script + "'posted'") == "posted") return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the page could not post " << script;
}

namespace {

std::optional<nlohmann::json> arrayIn(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!value.is_array()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<nlohmann::json> Page::calls() { return arrayIn(run("JSON.stringify(calls)")); }

std::optional<nlohmann::json> Page::callNames() {
  return arrayIn(run("JSON.stringify(calls.map(call => call.fn))"));
}

::testing::AssertionResult Page::forgetCalls() {
  if (run("calls.length = 0, 'forgotten'") == "forgotten") return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the page's calls could not be forgotten";
}

nlohmann::json namesOf(const nlohmann::json& calls) {
  auto names = nlohmann::json::array();
  for (const auto& call : calls) names.push_back(call.value("fn", ""));
  return names;
}

nlohmann::json argsOf(const nlohmann::json& calls, const std::string& fn) {
  auto args = nlohmann::json::array();
  for (const auto& call : calls) {
    if (call.value("fn", "") == fn) args.push_back(call.value("arg", nlohmann::json()));
  }
  return args;
}

}  // namespace e2e
