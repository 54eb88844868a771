// The hot key as the user meets it: taken while After Effects or the helper
// itself is in front and given back when another application is (unless
// --any-app keeps it), any key and modifiers the extension asks for, and a
// key another client holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/e2e/support/x11_display.h"
#include "tests/support/files.h"

namespace e2e {
namespace {

constexpr const char* kAfterEffects = "com.adobe.AfterEffects.application";

class HotKey : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(desktop::forgetActiveWindow()); }
  void TearDown() override { EXPECT_TRUE(desktop::forgetActiveWindow()); }

  // Makes the window the active one and gives the helper time to hear of it:
  // a key pressed before it has taken the key reaches someone else.
  void activate(XWindow window) {
    ASSERT_TRUE(desktop::activate(window));
    std::this_thread::sleep_for(kNothingHappensTime);
  }

  // Presses the keys and tells whether the panel stays off screen.
  bool opensNothing(pid_t helper, const std::string& keys) {
    EXPECT_TRUE(desktop::pressKeys(keys));
    std::this_thread::sleep_for(kNothingHappensTime);
    return !x11.shownPanel(helper);
  }

  X11Display x11;
};

TEST_F(HotKey, AnotherApplicationInFrontHidesThePanelAndTakesTheKeyAway) {
  HelperRun plain({}, kEmptySounds);
  ASSERT_TRUE(plain.awaitLoaded());
  const pid_t pid = plain.helper.pid();
  const XWindow afterEffects = x11.createAppWindow(kAfterEffects, getpid());
  const XWindow editor = x11.createAppWindow("org.example.Editor", getpid());
  ASSERT_TRUE(desktop::movePointer(700, 300));

  activate(afterEffects);
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  ASSERT_TRUE(x11.awaitPanelShown(pid));

  ASSERT_TRUE(desktop::activate(editor));
  EXPECT_TRUE(x11.awaitPanelHidden(pid)) << "another application came to the front";
  EXPECT_TRUE(HotKeyGrab().held()) << "the helper kept Alt+Space";
  EXPECT_TRUE(opensNothing(pid, "alt+space"));

  activate(afterEffects);
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(x11.awaitPanelShown(pid)) << "After Effects back in front";

  // The helper's own panel in front counts as the helper in front.
  const auto panelWindow = x11.panelWindow(pid);
  ASSERT_TRUE(panelWindow);
  activate(*panelWindow);
  EXPECT_TRUE(x11.shownPanel(pid)) << "hidden when its own window came to the front";
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(x11.awaitPanelHidden(pid)) << "the key was lost with the activation";
  EXPECT_TRUE(stopsCleanlyOnSigterm(plain.helper));
  EXPECT_TRUE(printedNothing(plain.helper));
}

TEST_F(HotKey, OnlyAnApplicationWhoseClassBeginsWithTheAfterEffectsIdentifierGetsIt) {
  HelperRun plain({}, kEmptySounds);
  ASSERT_TRUE(plain.awaitLoaded());
  const struct {
    std::optional<std::string> bundleId;
    bool hotKey;
  } cases[] = {
      {"com.adobe.AfterEffects", true},
      {"com.adobe.AfterEffects.application.beta", true},
      {"com.adobe.aftereffects.application", false},
      {"org.example.com.adobe.AfterEffects", false},
      {std::nullopt, false},
  };
  for (const auto& app : cases) {
    SCOPED_TRACE(app.bundleId.value_or("no WM_CLASS"));
    activate(x11.createAppWindow(app.bundleId, getpid()));
    // Our own grab succeeds exactly when the helper holds none.
    EXPECT_EQ(!HotKeyGrab().held(), app.hotKey);
  }
  EXPECT_TRUE(stopsCleanlyOnSigterm(plain.helper));
  EXPECT_TRUE(printedNothing(plain.helper));
}

// Several helpers at once, each with a hot key of its own: each key opens
// its own helper's panel and no other. Key codes are macOS ones, modifiers
// Carbon masks (256 cmd = Super, 512 shift, 2048 option = Alt, 4096 control).
TEST_F(HotKey, TheKeyAndModifiersGivenOnTheCommandLineAreTheOnesTaken) {
  const struct {
    const char* key;
    const char* mods;
    const char* pressed;
  } cases[] = {
      {"49", "2048", "alt+space"},
      {"0", "4608", "ctrl+shift+a"},
      {"36", "256", "super+Return"},
      {"122", "0", "F1"},
  };
  std::deque<HelperRun> helpers;
  for (const auto& hotKey : cases) {
    helpers.emplace_back(std::vector<std::string>{"--key", hotKey.key, "--mods", hotKey.mods},
                         kEmptySounds);
  }
  for (auto& plain : helpers) ASSERT_TRUE(plain.awaitLoaded());
  activate(x11.createAppWindow(kAfterEffects, getpid()));
  ASSERT_TRUE(desktop::movePointer(700, 300));

  for (std::size_t i = 0; i < helpers.size(); ++i) {
    SCOPED_TRACE(cases[i].pressed);
    const pid_t pid = helpers[i].helper.pid();
    ASSERT_TRUE(desktop::pressKeys(cases[i].pressed));
    EXPECT_TRUE(x11.awaitPanelShown(pid));
    for (auto& other : helpers) {
      if (&other == &helpers[i]) continue;
      EXPECT_FALSE(x11.shownPanel(other.helper.pid())) << "another helper's panel opened";
    }
    ASSERT_TRUE(desktop::pressKeys(cases[i].pressed));
    EXPECT_TRUE(x11.awaitPanelHidden(pid));
  }
  for (auto& plain : helpers) {
    EXPECT_TRUE(stopsCleanlyOnSigterm(plain.helper));
    EXPECT_TRUE(printedNothing(plain.helper));
  }
}

// --any-app: the key opens the panel whatever application is in front, and
// the test channel stays shut.
TEST_F(HotKey, AnyAppKeepsTheKeyWhateverIsInFrontAndAnswersNoTestCommand) {
  HelperRun anyApp({"--any-app"}, kEmptySounds);
  ASSERT_TRUE(anyApp.awaitLoaded());
  const pid_t pid = anyApp.helper.pid();
  ASSERT_TRUE(desktop::movePointer(700, 300));

  activate(x11.createAppWindow("org.example.Editor", getpid()));
  EXPECT_FALSE(HotKeyGrab().held()) << "the helper gave Alt+Space back";
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(x11.awaitPanelShown(pid));

  writeFileWhole(anyApp.data.path() / "test.json", R"({"id":1,"do":"hide"})");
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_FALSE(fileExists(anyApp.data.path() / "test-out.json"));
  EXPECT_TRUE(x11.shownPanel(pid)) << "a test command was carried out";
  EXPECT_TRUE(stopsCleanlyOnSigterm(anyApp.helper));
  EXPECT_TRUE(printedNothing(anyApp.helper));
}

// In test mode the helper wants the key whatever is in front, and takes it
// at start and at each activation until it has it.
TEST_F(HotKey, AKeyHeldByAnotherClientIsTakenAtTheNextActivationAfterItsRelease) {
  std::optional<HotKeyGrab> other(std::in_place);
  ASSERT_TRUE(other->held());
  DrivenHelper driven;
  ASSERT_TRUE(driven.awaitReady());
  const pid_t pid = driven.run.helper.pid();
  ASSERT_TRUE(desktop::movePointer(700, 300));

  auto state = driven.state();
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->hotkey);
  EXPECT_TRUE(opensNothing(pid, "alt+space"));

  other.reset();
  state = driven.state();
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->hotkey) << "taken without an activation";

  ASSERT_TRUE(desktop::activate(x11.createAppWindow("org.example.Editor", getpid())));
  EXPECT_TRUE(driven.awaitState([](const PanelState& s) { return s.hotkey; }));
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(x11.awaitPanelShown(pid));
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

}  // namespace
}  // namespace e2e
