// The helper on a Windows machine without a WebView2 runtime, as under Wine:
// it announces itself, answers the test channel and holds its hot key, but
// its page never loads, so a "show" is only remembered; it prints nothing
// and keeps running.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/support/files.h"
#include "tests/wine/support/stand_ins.h"
#include "tests/wine/support/wine.h"
#include "tests/wine/support/wine_helper.h"

namespace e2e::wine {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Long enough for a page to have loaded, had there been a runtime.
constexpr auto kSettleTime = 3s;

class WithoutWebView2Runtime : public WineTest {};

TEST_F(WithoutWebView2Runtime, TheHelperAnnouncesItselfAndAnswersButNeverShowsThePanel) {
  WineHelper helper({"--test"});
  const auto announcement = helper.awaitAnnouncement();
  ASSERT_TRUE(announcement);
  EXPECT_EQ(announcement->size(), 3u) << *announcement;
  EXPECT_GT(announcement->value("pid", 0), 0) << "its Windows process id";
  EXPECT_EQ(announcement->value("key", 0), 49);
  EXPECT_EQ(announcement->value("mods", 0), 2048);

  const auto shown = helper.channel.show(400, 600);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, json({{"id", shown->at("id")}, {"visible", false}, {"key", false}}))
      << "a show before the page has loaded is only remembered";
  std::this_thread::sleep_for(kSettleTime);
  const auto state = helper.channel.state();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->size(), 5u) << *state;
  EXPECT_EQ(state->value("visible", true), false);
  EXPECT_EQ(state->value("hotkey", false), true) << "test mode holds the hot key";
  EXPECT_TRUE(parseFrame(state->value("frame", ""))) << *state;
  EXPECT_EQ(hotKeyHeld(kVirtualKeySpace, kModAlt), true) << "Alt+Space free for others";

  const auto hidden = helper.channel.hide();
  ASSERT_TRUE(hidden);
  EXPECT_EQ(*hidden, json({{"id", hidden->at("id")}, {"visible", false}}));
  EXPECT_TRUE(keepsRunningFor(helper.process, kSettleTime));
  EXPECT_TRUE(printedNothing(helper.process));
}

TEST_F(WithoutWebView2Runtime, OutsideTestModeNothingAnswersAndNothingIsPrinted) {
  WineHelper helper;
  ASSERT_TRUE(helper.awaitAnnouncement());
  writeFileWhole(helper.data.file("test.json"), R"({"id": 1, "do": "state"})");
  EXPECT_TRUE(keepsRunningFor(helper.process, kSettleTime));
  EXPECT_FALSE(fileExists(helper.data.file("test-out.json")));
  EXPECT_TRUE(printedNothing(helper.process));
}

}  // namespace
}  // namespace e2e::wine
