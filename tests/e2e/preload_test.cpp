// With --preload, "sounds.json" reaches the page through Tallo.setData on
// the next tick after a change while the panel is hidden, so the next
// opening only opens; while the panel is on screen the change waits. Text
// that is not one JSON value never reaches the page.
//
// A tick looks at "sounds.json" before it takes a test command, so the
// page's calls read through "eval" already show what a change caused.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/support/files.h"

namespace e2e {
namespace {

using nlohmann::json;

// The shared helper started with --preload, as the reference extension
// starts it.
class Preload : public SharedHelperTest {
 protected:
  static void SetUpTestSuite() { startShared({"--preload"}); }

  void writeSounds(const std::string& text) {
    writeFileWhole(driven().run.data.path() / "sounds.json", text);
  }
  // The calls made into the page since the last look.
  json callsSinceLastLook() {
    auto calls = driven().page.calls().value_or(json());
    EXPECT_TRUE(driven().page.forgetCalls());
    return calls;
  }
  TestChannel& channel() { return driven().channel; }
};

TEST_F(Preload, ChangeWhileHiddenReachesThePageBeforeTheNextOpening) {
  const json sounds = {{"sounds", {"rain", "door"}}};
  writeSounds(sounds.dump());
  EXPECT_EQ(callsSinceLastLook(), json::array({{{"fn", "setData"}, {"arg", sounds}}}));
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_EQ(callsSinceLastLook(), json::array()) << "pushed again unchanged";

  ASSERT_TRUE(channel().show(100, 500));
  EXPECT_EQ(namesOf(callsSinceLastLook()), json({"open"})) << "pushed again at the opening";
}

TEST_F(Preload, ChangeWhileVisibleWaitsUntilThePanelIsHidden) {
  ASSERT_TRUE(channel().show(100, 500));
  ASSERT_TRUE(driven().page.forgetCalls());
  const json sounds = {{"sounds", {"wind"}}};
  writeSounds(sounds.dump());
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_EQ(callsSinceLastLook(), json::array()) << "pushed under the user's hands";

  ASSERT_TRUE(channel().hide());
  EXPECT_EQ(callsSinceLastLook(), json::parse(R"([{"fn": "closed", "arg": null},
                                                  {"fn": "setData", "arg": {"sounds": ["wind"]}}])"));
}

TEST_F(Preload, TextThatIsNotOneJsonValueIsNeverPushed) {
  for (const std::string text : {"", "not json", "[1] [2]", "\"\xc3\x28\""}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    writeSounds(text);
    EXPECT_EQ(callsSinceLastLook(), json::array());
    ASSERT_TRUE(channel().show(100, 500));
    ASSERT_TRUE(channel().hide());
    EXPECT_EQ(namesOf(callsSinceLastLook()), json({"open", "closed"}));
  }
  writeSounds(R"(["valid again"])");
  EXPECT_EQ(callsSinceLastLook(), json::parse(R"([{"fn": "setData", "arg": ["valid again"]}])"));
}

}  // namespace
}  // namespace e2e
