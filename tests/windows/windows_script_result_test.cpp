/*
 * Checks both halves of getting a script's value out of the page: the wrapper that turns a value
 * or an error into tagged text, and the function that turns the JSON of that text back into a
 * result or an error. The first test feeds hand-written JSON to the unwrapping alone. The others,
 * left out on Windows, wrap a script, run it in Node and unwrap what it printed, so the two halves
 * must agree on the tags and the encoding.
 */
#include "platform/windows/windows_script_result.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/windows/node_runner.h"

namespace {

using platform::EvalResult;
using platform::windows::evaluationResult;
using platform::windows::evaluationScript;

// Neither field set means the script ran but its value has no text, as for undefined. An empty
// result is different: it is the value of an empty string.
struct Outcome {
  std::optional<std::string> result;
  std::optional<std::string> error;
};

void expectOutcome(const EvalResult& actual, const Outcome& expected) {
  EXPECT_EQ(actual.result, expected.result);
  EXPECT_EQ(actual.error, expected.error);
}

struct Unwrapping {
  const char* resultJson;
  Outcome outcome;
};

// ExecuteScript's JSON text of what the wrapper returned, and of what it
// gives when the page went away before the script ran.
TEST(WindowsScriptResult, UnwrapsTheWrappersTaggedText) {
  const std::string notEvaluated = "the script was not evaluated";
  // The first character is the tag: v for a value, e for an error, u for no value. The rest is
  // percent-encoded and decoded once, so v%2541 gives %41 and not A. An unknown tag, text after u,
  // a cut or non-hex escape, or JSON that is not a string counts as not evaluated.
  const Unwrapping cases[] = {
      {R"("v2")", {"2", std::nullopt}},
      {R"("v")", {"", std::nullopt}},
      {R"("u")", {std::nullopt, std::nullopt}},
      {R"("vh%C3%A9llo%20%22q%22%0A")", {"h\xC3\xA9llo \"q\"\n", std::nullopt}},
      {R"("v%7B%22a%22%3A1%7D")", {R"({"a":1})", std::nullopt}},
      {R"("eTypeError%3A%20bad")", {std::nullopt, "TypeError: bad"}},
      {R"("v%2541")", {"%41", std::nullopt}},
      {"null", {std::nullopt, notEvaluated}},
      {"", {std::nullopt, notEvaluated}},
      {R"("x2")", {std::nullopt, notEvaluated}},
      {R"("uextra")", {std::nullopt, notEvaluated}},
      {R"("v%4")", {std::nullopt, notEvaluated}},
      {R"("v%zz")", {std::nullopt, notEvaluated}},
      {R"("v\"")", {std::nullopt, notEvaluated}},
      {R"({"v":1})", {std::nullopt, notEvaluated}},
  };
  for (const Unwrapping& unwrapping : cases) {
    SCOPED_TRACE(unwrapping.resultJson);
    expectOutcome(evaluationResult(unwrapping.resultJson), unwrapping.outcome);
  }
}

#ifndef _WIN32
struct Evaluation {
  const char* script;
  Outcome outcome;
};

// The wrapper run by V8 (Node's engine, and Chromium's), its value
// JSON-encoded as ExecuteScript does, then unwrapped: the same outcomes as
// WebKit's evaluation on the other platforms.
TEST(WindowsScriptResult, WrappedScriptsGiveTheirValueOrTheirError) {
  // Strings come back as they are, other values as their JSON text. A lone surrogate has no UTF-8
  // form and arrives as U+FFFD. Functions and cyclic objects give neither result nor error, and a
  // thrown string is the whole error, with no type in front.
  const Evaluation cases[] = {
      {"1 + 1", {"2", std::nullopt}},
      {"1.5e300", {"1.5e+300", std::nullopt}},
      {"'h\xC3\xA9llo \"q\" \\\\ \\n'", {"h\xC3\xA9llo \"q\" \\ \n", std::nullopt}},
      {"'\xF0\x9F\x98\x80 \\u2028'", {"\xF0\x9F\x98\x80 \xE2\x80\xA8", std::nullopt}},
      {"'\\ud800 alone'", {"\xEF\xBF\xBD alone", std::nullopt}},
      {"'%41'", {"%41", std::nullopt}},
      {"true", {"true", std::nullopt}},
      {"null", {"null", std::nullopt}},
      {"({a: [1, 'x']})", {R"({"a":[1,"x"]})", std::nullopt}},
      {"var kept = 5; kept", {"5", std::nullopt}},
      {"undefined", {std::nullopt, std::nullopt}},
      {"(function () {})", {std::nullopt, std::nullopt}},
      {"const self = {}; self.self = self; self", {std::nullopt, std::nullopt}},
      {"missingName", {std::nullopt, "ReferenceError: missingName is not defined"}},
      {"throw new TypeError('bad')", {std::nullopt, "TypeError: bad"}},
      {"throw 'plain'", {std::nullopt, "plain"}},
  };
  for (const Evaluation& evaluation : cases) {
    SCOPED_TRACE(evaluation.script);
    std::optional<std::string> json =
        runInNode("process.stdout.write(JSON.stringify((0, eval)(script)) ?? 'null');",
                  evaluationScript(evaluation.script));
    ASSERT_TRUE(json);
    expectOutcome(evaluationResult(*json), evaluation.outcome);
  }
}

// The wrapper must still parse when the script inside it does not; otherwise the outer eval would
// throw and no tagged text would be printed. The wording after the prefix is left to the engine.
TEST(WindowsScriptResult, ASyntaxErrorIsTheEnginesMessage) {
  std::optional<std::string> json =
      runInNode("process.stdout.write(JSON.stringify((0, eval)(script)));",
                evaluationScript("this is not ("));
  ASSERT_TRUE(json);
  EvalResult outcome = evaluationResult(*json);
  EXPECT_FALSE(outcome.result);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->rfind("SyntaxError:", 0), 0u) << *outcome.error;
}
#endif

}  // namespace
