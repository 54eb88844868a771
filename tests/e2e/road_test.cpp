// The road of one request, as the extension, After Effects and the user
// travel it: start, After Effects to the front, the hot key, an "add" that
// fails, the panel back with the extension's text, and the end when the
// extension is gone.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/e2e/support/x11_display.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kAfterEffects = "com.adobe.AfterEffects.application";

// Where the user's pointer is when the hot key is pressed, in X11 space, and
// where the panel opens for it: its top-left corner 36 left of the pointer
// and 26 above it, 460 by 132.
constexpr int kPointerX = 600;
constexpr int kPointerY = 400;
constexpr Rect kPanelAtPointer{kPointerX - 36, kPointerY - 26, 460, 132};

// A stand-in for the extension, named with "--parent".
ChildProcess startHost() { return ChildProcess({"sleep", "60"}, "/"); }

::testing::AssertionResult endsByTheWatchdogWhenTheHostDies(ChildProcess& host,
                                                            ChildProcess& helper) {
  host.signal(SIGKILL);
  if (!host.waitExit(kExitTimeout)) return ::testing::AssertionFailure() << "the host lives on";
  const auto status = helper.waitExit(kWatchdogBound);
  if (status == ExitStatus::exited(0)) return ::testing::AssertionSuccess();
  if (!status) return ::testing::AssertionFailure() << "the helper still runs";
  return ::testing::AssertionFailure()
         << "the helper ended with " << ::testing::PrintToString(*status);
}

// Without the test channel the helper holds the hot key only while After
// Effects is in front, so this road is watched from outside alone: through
// the X server and the data directory.
TEST(Road, WithoutTheTestChannelTheHotKeyOpensThePanelOnceAfterEffectsIsInFront) {
  X11Display x11;
  ASSERT_TRUE(desktop::forgetActiveWindow());
  auto host = startHost();
  HelperRun plain({"--parent", std::to_string(host.pid())}, kEmptySounds);
  ASSERT_TRUE(plain.awaitLoaded());
  auto& helper = plain.helper;

  ASSERT_TRUE(desktop::movePointer(kPointerX, kPointerY));
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_FALSE(x11.shownPanel(helper.pid())) << "opened with nothing in front";
  EXPECT_TRUE(HotKeyGrab().held()) << "Alt+Space taken with nothing in front";

  ASSERT_TRUE(desktop::activate(x11.createAppWindow(kAfterEffects, getpid())));
  // The helper takes the key when it hears of the activation; a press before
  // that reaches whatever has the keyboard.
  std::this_thread::sleep_for(kNothingHappensTime);
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(x11.awaitPanelAt(helper.pid(), kPanelAtPointer));

  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  EXPECT_TRUE(x11.awaitPanelHidden(helper.pid()));

  EXPECT_TRUE(endsByTheWatchdogWhenTheHostDies(host, helper));
  EXPECT_TRUE(printedNothing(helper));
  EXPECT_TRUE(desktop::forgetActiveWindow());
}

TEST(Road, OneRequestFromTheHotKeyToAFailureShownAndOnToTheWatchdog) {
  X11Display x11;
  ASSERT_TRUE(desktop::forgetActiveWindow());
  auto host = startHost();
  DrivenHelper driven({"--parent", std::to_string(host.pid())});
  ASSERT_TRUE(driven.awaitReady());
  const auto pid = driven.run.helper.pid();

  ASSERT_TRUE(desktop::activate(x11.createAppWindow(kAfterEffects, getpid())));
  ASSERT_TRUE(desktop::movePointer(kPointerX, kPointerY));
  ASSERT_TRUE(desktop::pressKeys("alt+space"));
  const auto opened = driven.awaitState([](const PanelState& s) { return s.visible && s.key; });
  ASSERT_TRUE(opened) << "the hot key did not open the panel and give it the keyboard";
  EXPECT_EQ(opened->frame, flipped(kPanelAtPointer, x11.screenHeight()));
  EXPECT_TRUE(x11.awaitPanelAt(pid, kPanelAtPointer));
  EXPECT_EQ(driven.page.calls(), json::parse(R"([{"fn": "open", "arg": null}])"));
  ASSERT_TRUE(driven.page.forgetCalls());

  ASSERT_TRUE(driven.page.post({{"type", "add"}, {"id", "rain"}}));
  const auto command = driven.run.extension.awaitCommand(
      [](const json& c) { return c.value("id", "") == "rain"; }, kReactionTimeout);
  ASSERT_TRUE(command);
  const auto seq = command->value("seq", std::int64_t{-1});
  EXPECT_EQ(*command, (json{{"seq", seq}, {"cmd", "add"}, {"id", "rain"}}));
  EXPECT_TRUE(driven.awaitState([](const PanelState& s) { return !s.visible; }));
  EXPECT_TRUE(x11.awaitPanelHidden(pid));

  driven.run.extension.writeStatus({{"seq", seq}, {"ok", false}, {"msg", "No such sound"}});
  const auto reopened = driven.awaitState([](const PanelState& s) { return s.visible; });
  ASSERT_TRUE(reopened) << "the failure did not bring the panel back";
  EXPECT_EQ(reopened->frame, opened->frame) << "not where it stood";
  EXPECT_TRUE(x11.awaitPanelAt(pid, kPanelAtPointer));
  EXPECT_EQ(driven.page.calls(), json::parse(R"([{"fn": "closed", "arg": null},
                                                  {"fn": "open", "arg": "No such sound"}])"));

  EXPECT_TRUE(endsByTheWatchdogWhenTheHostDies(host, driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
  EXPECT_TRUE(desktop::forgetActiveWindow());
}

}  // namespace
}  // namespace e2e
