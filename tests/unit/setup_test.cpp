#include <gtest/gtest.h>

#include <algorithm>

#include "controller_fixture.h"

namespace {

class SetupTest : public ControllerTest {};

TEST_F(SetupTest, LeavesOneHiddenPanelWithItsPageLoading) {
  start();
  EXPECT_EQ(countStartingWith(fake.log, "createPanel"), 1u);
  EXPECT_EQ(countStartingWith(fake.log, "createWebView"), 1u);
  EXPECT_EQ(fake.panel().frame().size, (platform::Size{460, 132}));
  EXPECT_FALSE(fake.panel().isVisible());
  ASSERT_TRUE(fake.webViewConfig);
  EXPECT_EQ(fake.webViewConfig->messageHandler, "zad");
  EXPECT_FALSE(fake.webViewConfig->inspectable);
  EXPECT_EQ(fake.webViewConfig->startScript, "");
  EXPECT_EQ(fake.loadedPage, "/ext/tallo.html");
  EXPECT_TRUE(fake.webView().scripts.empty());
  EXPECT_EQ(state().height, 132);
  EXPECT_FALSE(state().pageReady);
  EXPECT_FALSE(state().hotKeyRegistered);
}

// Each once: a second heartbeat would poll twice as often, a second handler
// would toggle the panel open and shut again on one press.
TEST_F(SetupTest, StartsTheHeartbeatTheWatchdogAndTheListenersOnce) {
  start();
  EXPECT_EQ(countOf(fake.log, "scheduleRepeating 0.15"), 1u);
  EXPECT_EQ(countOf(fake.log, "scheduleRepeating 2"), 1u);
  EXPECT_EQ(countStartingWith(fake.log, "scheduleRepeating"), 2u);
  EXPECT_EQ(countOf(fake.log, "observeActivations"), 1u);
  EXPECT_EQ(countOf(fake.log, "installHotKeyHandler"), 1u);
}

// Test mode also runs the script that reports the page's errors, posting to
// the page's own handler.
TEST_F(SetupTest, WebViewIsInspectableAndReportsPageErrorsOnlyInTestMode) {
  settings.testMode = true;
  start();
  ASSERT_TRUE(fake.webViewConfig);
  EXPECT_TRUE(fake.webViewConfig->inspectable);
  EXPECT_EQ(fake.webViewConfig->messageHandler, "zad");
  const std::string& script = fake.webViewConfig->startScript;
  EXPECT_NE(script.find(R"(messageHandlers["zad"])"), std::string::npos);
  EXPECT_NE(script.find("unhandledrejection"), std::string::npos);
}

TEST_F(SetupTest, AnyAppAloneLeavesTheWebViewUninspectable) {
  settings.anyApp = true;
  start();
  ASSERT_TRUE(fake.webViewConfig);
  EXPECT_FALSE(fake.webViewConfig->inspectable);
}

struct PagePathCase {
  std::string extDir;
  std::string page;
};

void PrintTo(const PagePathCase& c, std::ostream* os) { *os << c.extDir; }

class PagePathTest : public ControllerTest, public testing::WithParamInterface<PagePathCase> {};

TEST_P(PagePathTest, JoinsTheExtensionDirectoryWithThePageName) {
  settings.extDir = GetParam().extDir;
  start();
  EXPECT_EQ(fake.loadedPage, GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(Directories, PagePathTest,
                         testing::Values(PagePathCase{"/ext", "/ext/tallo.html"},
                                         PagePathCase{"/ext/", "/ext/tallo.html"},
                                         PagePathCase{"/", "/tallo.html"},
                                         PagePathCase{"ext dir", "ext dir/tallo.html"},
                                         PagePathCase{"", "tallo.html"}));

TEST_F(SetupTest, HotKeyIsRegisteredAtOnceWhenAfterEffectsIsInFront) {
  settings.keyCode = 12;
  settings.keyMods = 768;
  fake.front = platform::RunningApp{"com.adobe.AfterEffects", 900};
  start();
  EXPECT_EQ(countOf(fake.log, "registerHotKey 12 768"), 1u);
  EXPECT_TRUE(state().hotKeyRegistered);
  auto registered = std::find(fake.log.begin(), fake.log.end(), "registerHotKey 12 768");
  auto observed = std::find(fake.log.begin(), fake.log.end(), "observeActivations");
  auto timer = std::find(fake.log.begin(), fake.log.end(), "scheduleRepeating 0.15");
  EXPECT_LT(observed, registered);
  EXPECT_LT(registered, timer);
}

TEST_F(SetupTest, HotKeyStaysUnregisteredWithAnotherApplicationInFront) {
  fake.front = platform::RunningApp{"com.apple.finder", 900};
  start();
  EXPECT_EQ(countStartingWith(fake.log, "registerHotKey"), 0u);
}

TEST_F(SetupTest, AnnouncesItselfInHelperJson) {
  settings.keyCode = 4294967295u;
  settings.keyMods = 0;
  fake.pid = 31337;
  start();
  auto helper = readDataJson("helper.json");
  ASSERT_TRUE(helper);
  EXPECT_EQ(*helper, (nlohmann::json{{"pid", 31337}, {"key", 4294967295u}, {"mods", 0}}));
  EXPECT_TRUE((*helper)["key"].is_number_integer());
  EXPECT_FALSE(fileExists(dataFile("helper.json.tmp")));
}

TEST_F(SetupTest, MissingDataDirectoryStillCompletesSetUp) {
  settings.dataDir = utf8(dir.file("missing"));
  start();
  EXPECT_FALSE(fileExists(settings.dataDir));
  EXPECT_EQ(countStartingWith(fake.log, "scheduleRepeating"), 2u);
}

TEST_F(SetupTest, NoTimerFiresBeforeTheClockMoves) {
  settings.testMode = true;
  writeFileWhole(dataFile("test.json"), R"({"id":1,"do":"state"})", 1'600'000'000.0);
  fake.launcherGone = true;
  start();
  EXPECT_FALSE(fileExists(dataFile("test-out.json")));
  fake.advance(0.15);
  EXPECT_TRUE(fileExists(dataFile("test-out.json")));
}

}  // namespace
