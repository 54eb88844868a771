// The rules of a web view that the controller relies on, as every back-end
// must keep them: compiled into the unit suite (the fake) and into each real
// back-end's suite. The controller answers the test channel's eval and snap
// from one completion each, reads the page's messages as JSON, loads the
// data into the page on each finished load, and reloads when the page's
// process ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/shared/web_view_driver.h"

namespace {

using platform::EvalResult;
using Png = std::vector<std::uint8_t>;

constexpr platform::Size viewSize{460, 132};

class WebViewRulesTest : public testing::Test {
 protected:
  void SetUp() override {
    driver = shared_tests::makeWebViewDriver();
    panel = driver->platform().createPanel(viewSize, {});
    platform::WebViewEvents events;
    events.scriptMessage = [this](const std::string& body) { messages.push_back(body); };
    events.didFinishNavigation = [this] { ++finishedLoads; };
    events.webProcessTerminated = [this] { ++processEnds; };
    web = driver->platform().createWebView(*panel, {"rules", false, ""}, events);
  }

  ::testing::AssertionResult loads(int expected) {
    web->loadFile(driver->pagePath());
    if (driver->settles([&] { return finishedLoads >= expected; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "load " << expected << " never finished";
  }

  // Every outcome reported for the script, once the engine has had time to
  // report more than one.
  std::vector<EvalResult> outcomesOf(const std::string& script) {
    auto outcomes = std::make_shared<std::vector<EvalResult>>();
    web->evaluate(script, [outcomes](EvalResult result) { outcomes->push_back(result); });
    driver->settles([&] { return !outcomes->empty(); });
    driver->letEventsArrive();
    return *outcomes;
  }

  std::unique_ptr<shared_tests::WebViewDriver> driver;
  std::unique_ptr<platform::Panel> panel;
  std::unique_ptr<platform::WebView> web;
  std::vector<std::string> messages;
  int finishedLoads = 0;
  int processEnds = 0;
};

// The controller pushes the data into the page on each finished load; a
// second report would push it twice.
TEST_F(WebViewRulesTest, EachLoadOfThePageIsReportedOnce) {
  ASSERT_TRUE(loads(1));
  driver->letEventsArrive();
  EXPECT_EQ(finishedLoads, 1);
  ASSERT_TRUE(loads(2));
  driver->letEventsArrive();
  EXPECT_EQ(finishedLoads, 2);
}

// Scripts evaluated together, as the test channel sends them, each answered
// once, by its own completion: a value as text, or the engine's error.
TEST_F(WebViewRulesTest, EachScriptGetsItsValueOrItsErrorExactlyOnce) {
  ASSERT_TRUE(loads(1));
  const struct {
    const char* script;
    std::optional<std::string> result;
    const char* inError;  // null when the script succeeds
  } cases[] = {
      {"6 * 7", "42", nullptr},
      {R"('ü' + '"')", R"(ü")", nullptr},
      {"undefined", std::nullopt, nullptr},
      {"throw new Error('boom')", std::nullopt, "boom"},
  };
  std::vector<std::vector<EvalResult>> outcomes(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    web->evaluate(cases[i].script,
                  [&outcomes, i](EvalResult result) { outcomes[i].push_back(result); });
  driver->settles([&] {
    for (const auto& reported : outcomes)
      if (reported.empty()) return false;
    return true;
  });
  driver->letEventsArrive();

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    ASSERT_EQ(outcomes[i].size(), 1u) << c.script;
    const EvalResult& outcome = outcomes[i].front();
    EXPECT_EQ(outcome.result, c.result) << c.script;
    if (c.inError) {
      ASSERT_TRUE(outcome.error) << c.script;
      EXPECT_NE(outcome.error->find(c.inError), std::string::npos) << *outcome.error;
    } else {
      EXPECT_EQ(outcome.error, std::nullopt) << c.script;
    }
  }
}

// The page's calls arrive through the handler named in the configuration,
// their bodies as JSON text the controller parses.
TEST_F(WebViewRulesTest, AMessageThePagePostsArrivesOnceAsJson) {
  ASSERT_TRUE(loads(1));
  // What postMessage itself returns differs between engines: not a rule.
  outcomesOf(R"(window.webkit.messageHandlers.rules.postMessage({said: 'ü"', n: [1, null]}))");
  ASSERT_TRUE(driver->settles([&] { return !messages.empty(); }));
  driver->letEventsArrive();
  EXPECT_EQ(messages, std::vector<std::string>{R"({"said":"ü\"","n":[1,null]})"});
}

std::uint32_t bigEndianAt(const Png& png, std::size_t offset) {
  return std::uint32_t(png[offset]) << 24 | std::uint32_t(png[offset + 1]) << 16 |
         std::uint32_t(png[offset + 2]) << 8 | png[offset + 3];
}

// The test channel writes the snapshot as a PNG file; the view fills the
// panel.
TEST_F(WebViewRulesTest, ASnapshotIsOnePngOfTheViewsSize) {
  ASSERT_TRUE(loads(1));
  std::vector<std::optional<Png>> snapshots;
  web->snapshotPng([&](std::optional<Png> png) { snapshots.push_back(std::move(png)); });
  ASSERT_TRUE(driver->settles([&] { return !snapshots.empty(); }));
  driver->letEventsArrive();
  ASSERT_EQ(snapshots.size(), 1u);
  ASSERT_TRUE(snapshots.front());
  const Png& png = *snapshots.front();
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(Png(png.begin(), png.begin() + 8), (Png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  EXPECT_EQ(bigEndianAt(png, 16), std::uint32_t(viewSize.width));  // IHDR width
  EXPECT_EQ(bigEndianAt(png, 20), std::uint32_t(viewSize.height));
}

// The controller reloads the page when its process ends; a second report
// would reload it twice.
TEST_F(WebViewRulesTest, TheEndOfThePagesProcessIsReportedOnceAndALoadBringsThePageBack) {
  ASSERT_TRUE(loads(1));
  driver->endPageProcess(*panel);
  ASSERT_TRUE(driver->settles([&] { return processEnds > 0; }));
  ASSERT_TRUE(loads(2));
  std::vector<EvalResult> answered = outcomesOf("6 * 7");
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered.front().result, "42");
  EXPECT_EQ(processEnds, 1);
}

}  // namespace
