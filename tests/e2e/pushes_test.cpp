// The extension's data handed to the page: "sounds.json" through
// Tallo.setData when the page has loaded and when the panel opens after a
// change, "online.json" through Tallo.setOnline on the next tick after a
// change; unchanged data is not handed over again, and text that is not
// one JSON value never is. The page gets the same value as the file, in
// whatever script its text is written.
//
// A tick looks at "online.json" before it takes a test command, and a
// script the helper evaluates runs before the next one, so the page's calls
// read through "eval" already show what a change of the file caused.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"

namespace e2e {
namespace {

using nlohmann::json;

// Text in many scripts, characters outside the Basic Multilingual Plane,
// the two line separators that older JavaScript forbade in string
// literals, and characters that only travel escaped.
const json kManyScripts = json::parse(R"({
  "latin": "Grüße, façade, Ångström, œuvre",
  "greek": "Ελληνικά", "cyrillic": "Русский текст", "armenian": "Հայերեն",
  "hebrew": "עברית", "arabic": "العربية", "devanagari": "हिन्दी", "thai": "ภาษาไทย",
  "cjk": "中文 日本語 한국어", "emoji": "😀🎵🔊 👩‍👩‍👧 🇫🇷", "astral": "𝄞 𐍈 𠜎",
  "combining": "e\u0301 a\u0308", "separators": "a\u2028b\u2029c",
  "controls": "tab\t newline\n nul\u0000 unit\u001f del\u007f",
  "invisible": "nbsp\u00a0 bom\ufeff zwj\u200d", "markup": "</script><!-- -->",
  "quotes": "\"'\\` ${x}",
  "ключ 🔑": ["значение", "値", 1.5, -2, true, false, null, {"ü": {}}]
})");

// The text of the value as the extension might write it: with its
// characters as they are, or with every one outside ASCII escaped.
enum class Spelling { raw, escaped };
std::string textOf(const json& value, Spelling spelling) {
  return spelling == Spelling::raw ? value.dump() : value.dump(-1, ' ', /*ensure_ascii=*/true);
}

// A minute before now, in seconds since 1970: an older modification time
// than any file written just now has.
double aMinuteAgo() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count() - 60;
}

TEST(PushesAtLoad, DataWaitingAtStartReachesThePageOnceWhenItHasLoaded) {
  const json sounds = {{"sounds", {{{"id", "rain"}, {"name", "Light rain"}}}}};
  const json online = {{"online", true}};
  DrivenHelper driven({}, {{"sounds.json", sounds.dump()}, {"online.json", online.dump()}});
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto calls = driven.page.calls();
        return calls && argsOf(*calls, "setData").size() == 1 &&
               argsOf(*calls, "setOnline").size() == 1;
      },
      kStartTimeout, std::chrono::milliseconds(100)));
  std::this_thread::sleep_for(kNothingHappensTime);
  ASSERT_TRUE(driven.channel.show(100, 500));
  ASSERT_TRUE(driven.channel.hide());

  const auto calls = driven.page.calls();
  ASSERT_TRUE(calls);
  EXPECT_EQ(argsOf(*calls, "setData"), json::array({sounds}));
  EXPECT_EQ(argsOf(*calls, "setOnline"), json::array({online}));
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

// The shared helper started with neither file in its data directory.
class Pushes : public SharedHelperTest {
 protected:
  Page& page() { return driven().page; }
  std::filesystem::path dataPath(const char* name) { return driven().run.data.path() / name; }

  // The calls the panel's next opening makes into the page.
  json callsOnOpening() {
    EXPECT_TRUE(driven().channel.hide());
    EXPECT_TRUE(page().forgetCalls());
    EXPECT_TRUE(driven().channel.show(100, 500));
    return callsSinceLastLook();
  }
  // The calls the ticks since the last look made into the page.
  json callsOnTick() { return callsSinceLastLook(); }

 private:
  json callsSinceLastLook() {
    auto calls = page().calls().value_or(json());
    EXPECT_TRUE(page().forgetCalls());
    return calls;
  }
};

TEST_F(Pushes, SoundsReachThePageWhenThePanelOpensAfterAChange) {
  const json first = {{"sounds", {"rain"}}};
  writeFileWhole(dataPath("sounds.json"), first.dump());
  EXPECT_EQ(callsOnTick(), json::array()) << "pushed without an opening";
  EXPECT_EQ(callsOnOpening(), json::parse(R"([{"fn": "setData", "arg": {"sounds": ["rain"]}},
                                               {"fn": "open", "arg": null}])"));
  EXPECT_EQ(namesOf(callsOnOpening()), json({"open"})) << "pushed again unchanged";

  writeFileWhole(dataPath("sounds.json"), first.dump());
  EXPECT_EQ(namesOf(callsOnOpening()), json({"setData", "open"})) << "the same text, new time";

  const json second = {{"sounds", {"door"}}};
  writeFileWhole(dataPath("sounds.json"), second.dump());
  setModificationTime(dataPath("sounds.json"), aMinuteAgo());
  const auto calls = callsOnOpening();
  EXPECT_EQ(argsOf(calls, "setData"), json::array({second})) << "an older time is a change too";
}

TEST_F(Pushes, OnlineStateReachesThePageOnTheNextTickAfterAChange) {
  ASSERT_TRUE(callsOnTick().is_array());
  const json online = {{"online", false}, {"reason", "offline"}};
  writeFileWhole(dataPath("online.json"), online.dump());
  EXPECT_EQ(callsOnTick(), json::array({{{"fn", "setOnline"}, {"arg", online}}}));
  EXPECT_EQ(callsOnTick(), json::array()) << "pushed again unchanged";

  writeFileWhole(dataPath("online.json"), online.dump());
  EXPECT_EQ(argsOf(callsOnTick(), "setOnline"), json::array({online})) << "the same text, new time";

  writeFileWhole(dataPath("online.json"), "true\n");
  EXPECT_EQ(argsOf(callsOnTick(), "setOnline"), json::array({true}));
}

TEST_F(Pushes, TextThatIsNotOneJsonValueIsNeverPushed) {
  const std::string notOneValue[] = {
      "", "\n", "not json", R"({"sounds": [)", "[1] [2]", "[1,]", "\xff\xfe[]", "\"\xc3\x28\"",
  };
  const struct {
    const char* file;
    const char* fn;
    std::function<json()> callsAfterChange;
  } pushes[] = {
      {"sounds.json", "setData", [this] { return callsOnOpening(); }},
      {"online.json", "setOnline", [this] { return callsOnTick(); }},
  };
  for (const auto& push : pushes) {
    for (const auto& text : notOneValue) {
      SCOPED_TRACE(::testing::Message() << push.file << ": " << ::testing::PrintToString(text));
      writeFileWhole(dataPath(push.file), text);
      EXPECT_EQ(argsOf(push.callsAfterChange(), push.fn), json::array());
    }
    writeFileWhole(dataPath(push.file), R"(["valid again"])");
    EXPECT_EQ(argsOf(push.callsAfterChange(), push.fn), json::array({{"valid again"}}));
  }
}

TEST_F(Pushes, ThePageGetsTheSameValueAsTheFileInEveryScript) {
  for (const auto spelling : {Spelling::raw, Spelling::escaped}) {
    SCOPED_TRACE(spelling == Spelling::raw ? "raw UTF-8" : "escaped as \\u");
    const json sounds = {{"sounds", kManyScripts}};
    writeFileWhole(dataPath("sounds.json"), textOf(sounds, spelling));
    EXPECT_EQ(argsOf(callsOnOpening(), "setData"), json::array({sounds}));

    const json online = json::array({kManyScripts, "naïve ☂"});
    writeFileWhole(dataPath("online.json"), textOf(online, spelling));
    EXPECT_EQ(argsOf(callsOnTick(), "setOnline"), json::array({online}));
  }
}

}  // namespace
}  // namespace e2e
