#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include "linux_test_support.h"
#include "platform/linux/linux_panel.h"

namespace {

using linux_test::pumpFor;
using linux_test::pumpUntil;
using linux_test::sharedPlatform;
using linux_test::sharedWebPanel;
using platform::EvalResult;
using Png = std::vector<std::uint8_t>;

std::optional<EvalResult> evaluate(const std::string& script) {
  std::optional<EvalResult> outcome;
  sharedWebPanel().web->evaluate(script, [&](EvalResult result) { outcome = result; });
  pumpUntil([&] { return outcome.has_value(); });
  return outcome;
}

std::optional<std::optional<Png>> snapshot() {
  std::optional<std::optional<Png>> outcome;
  sharedWebPanel().web->snapshotPng([&](std::optional<Png> png) { outcome = png; });
  pumpUntil([&] { return outcome.has_value(); });
  return outcome;
}

std::uint32_t bigEndianAt(const Png& png, size_t offset) {
  return std::uint32_t(png[offset]) << 24 | std::uint32_t(png[offset + 1]) << 16 |
         std::uint32_t(png[offset + 2]) << 8 | png[offset + 3];
}

TEST(LinuxWebView, ThePageLoadsOnceAndItsMessageArrivesAsJson) {
  linux_test::WebPanel& webPanel = sharedWebPanel();
  EXPECT_EQ(webPanel.finishedLoads, 1);
  ASSERT_FALSE(webPanel.messages.empty());
  EXPECT_EQ(webPanel.messages.front(), R"({"greeting":"ü\"q"})");
}

TEST(LinuxWebView, MessageBodiesWithoutJsonArriveEmpty) {
  linux_test::WebPanel& webPanel = sharedWebPanel();
  const struct {
    const char* body;
    const char* json;
  } cases[] = {{"'text'", R"("text")"}, {"[1, null]", "[1,null]"}, {"undefined", ""}};
  for (const auto& c : cases) {
    webPanel.messages.clear();
    webPanel.web->evaluate(std::string("window.webkit.messageHandlers.zad.postMessage(") + c.body +
                           ")");
    ASSERT_TRUE(pumpUntil([&] { return !webPanel.messages.empty(); })) << c.body;
    EXPECT_EQ(webPanel.messages.front(), c.json) << c.body;
  }
}

TEST(LinuxWebView, EvaluationResultsBecomeText) {
  const struct {
    const char* script;
    std::optional<std::string> result;
  } cases[] = {
      {"'abc' + 'ü'", "abcü"},
      {"''", ""},
      {"6 * 7", "42"},
      {"1 / 3", "0.3333333333333333"},
      {"2 ** 53 + 2", "9007199254740994"},
      {"1e21", "1e+21"},
      {"-0", "0"},
      {"undefined", std::nullopt},
      {"var q = 5", std::nullopt},
      {"null", "null"},
      {"true", "true"},
      {"({a: 1, b: [1, 'x'], c: null})", R"({"a":1,"b":[1,"x"],"c":null})"},
  };
  for (const auto& c : cases) {
    std::optional<EvalResult> outcome = evaluate(c.script);
    ASSERT_TRUE(outcome) << c.script;
    EXPECT_EQ(outcome->result, c.result) << c.script;
    EXPECT_EQ(outcome->error, std::nullopt) << c.script;
  }
}

TEST(LinuxWebView, FailuresAndUnsupportedValuesReportTheEnginesError) {
  const struct {
    const char* script;
    const char* inError;
  } cases[] = {
      {"throw new Error('boom')", "boom"},
      {"noSuchName.x", "noSuchName"},
      {"(function () {})", "Unsupported result type"},
      {"document.body", "Unsupported result type"},
      {"Promise.resolve(1)", "Unsupported result type"},
  };
  for (const auto& c : cases) {
    std::optional<EvalResult> outcome = evaluate(c.script);
    ASSERT_TRUE(outcome) << c.script;
    EXPECT_EQ(outcome->result, std::nullopt) << c.script;
    ASSERT_TRUE(outcome->error) << c.script;
    EXPECT_NE(outcome->error->find(c.inError), std::string::npos) << *outcome->error;
  }
}

TEST(LinuxWebView, ScriptsOfManyMegabytesRun) {
  std::string script = "'" + std::string(20'000'000, 'a') + "ü'.length";
  std::optional<EvalResult> outcome = evaluate(script);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, "20000001");
}

TEST(LinuxWebView, AScriptRunWithoutCompletionStillRuns) {
  sharedWebPanel().web->evaluate("window.ranWithoutCompletion = 'yes'");
  std::optional<EvalResult> outcome = evaluate("window.ranWithoutCompletion");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, "yes");
}

void expectPngOfTheView(const std::optional<std::optional<Png>>& outcome) {
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(*outcome);
  const Png& png = **outcome;
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(Png(png.begin(), png.begin() + 8), (Png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  EXPECT_EQ(bigEndianAt(png, 16), 460u);  // IHDR width
  EXPECT_EQ(bigEndianAt(png, 20), 132u);  // IHDR height
}

// WebKit renders the page off screen, so a hidden panel has a snapshot too.
TEST(LinuxWebView, SnapshotIsAPngOfTheViewShownOrHidden) {
  linux_test::WebPanel& webPanel = sharedWebPanel();
  ASSERT_FALSE(webPanel.panel->isVisible());
  expectPngOfTheView(snapshot());

  webPanel.panel->orderFrontRegardless();
  ASSERT_TRUE(pumpUntil([&] {
    auto geometry = linux_test::panelGeometry(*webPanel.panel);
    return geometry && geometry->viewable;
  }));
  expectPngOfTheView(snapshot());
  webPanel.panel->orderOut();
}

TEST(LinuxWebView, AMissingFileNeverFinishesLoading) {
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  int finished = 0;
  platform::WebViewEvents events;
  events.didFinishNavigation = [&] { ++finished; };
  auto web = sharedPlatform().createWebView(*panel, {"zad", false, ""}, events);
  web->loadFile("/nonexistent/tallo.html");
  pumpFor(1.5);
  EXPECT_EQ(finished, 0);

  web->loadFile(linux_test::writeTemporaryFile("other.html", "<p>here</p>"));
  EXPECT_TRUE(pumpUntil([&] { return finished > 0; }, 10));
  pumpFor(0.2);
  EXPECT_EQ(finished, 1);
}

TEST(LinuxWebView, ARelativePathLoadsFromTheCurrentDirectory) {
  std::string path = linux_test::writeTemporaryFile("relative.html", "<p>here</p>");
  std::string directory = path.substr(0, path.rfind('/'));
  char previous[4096];
  ASSERT_TRUE(getcwd(previous, sizeof previous));
  ASSERT_EQ(chdir(directory.c_str()), 0);
  int finished = 0;
  platform::WebViewEvents events;
  events.didFinishNavigation = [&] { ++finished; };
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  auto web = sharedPlatform().createWebView(*panel, {"zad", false, ""}, events);
  web->loadFile("relative.html");
  EXPECT_TRUE(pumpUntil([&] { return finished > 0; }, 10));
  ASSERT_EQ(chdir(previous), 0);
}

// The start script runs before the page's own, at every load, in the page's
// main frame, and reaches the message handler.
TEST(LinuxWebView, TheStartScriptRunsBeforeThePagesOwnAtEveryLoad) {
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  std::vector<std::string> messages;
  platform::WebViewEvents events;
  events.scriptMessage = [&](const std::string& body) { messages.push_back(body); };
  auto web =
      sharedPlatform().createWebView(*panel, {"zad", false, "window.early = 'set first';"}, events);
  std::string page = linux_test::writeTemporaryFile(
      "early.html",
      "<script>window.webkit.messageHandlers.zad.postMessage(window.early);</script>");
  web->loadFile(page);
  ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }, 10));
  web->loadFile(page);
  ASSERT_TRUE(pumpUntil([&] { return messages.size() == 2; }, 10));
  EXPECT_EQ(messages, (std::vector<std::string>{R"("set first")", R"("set first")"}));
}

// WebKit's own way to end the page's process; the end-to-end tests kill it
// as a crash would.
void endWebProcessIn(platform::Panel& panel) {
  GtkWindow* window = static_cast<platform::linux_panel::Panel&>(panel).window();
  webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window))));
}

TEST(LinuxWebView, EndOfThePagesProcessIsReportedOnceAndALoadBringsThePageBack) {
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  int finished = 0;
  int ended = 0;
  platform::WebViewEvents events;
  events.didFinishNavigation = [&] { ++finished; };
  events.webProcessTerminated = [&] { ++ended; };
  auto web = sharedPlatform().createWebView(*panel, {"zad", false, ""}, events);
  std::string page = linux_test::writeTemporaryFile("ending.html", "<p>here</p>");
  web->loadFile(page);
  ASSERT_TRUE(pumpUntil([&] { return finished == 1; }, 10));

  endWebProcessIn(*panel);
  ASSERT_TRUE(pumpUntil([&] { return ended > 0; }, 10));
  web->loadFile(page);
  EXPECT_TRUE(pumpUntil([&] { return finished == 2; }, 10));
  std::optional<EvalResult> outcome;
  web->evaluate("6 * 7", [&](EvalResult result) { outcome = result; });
  ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->result, "42");
  EXPECT_EQ(ended, 1);
}

TEST(LinuxWebView, CompletionsPendingWhenTheViewGoesAreDropped) {
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  auto web = sharedPlatform().createWebView(*panel, {"zad", false, ""}, {});
  bool called = false;
  web->evaluate("1", [&](EvalResult) { called = true; });
  web->snapshotPng([&](std::optional<Png>) { called = true; });
  web.reset();
  panel.reset();
  pumpFor(0.5);
  EXPECT_FALSE(called);
}

}  // namespace
