// The extension's answers in "status.json": which answer ends the wait for
// an "add" or "replace", which counts as a failure and with what text, and
// which are ignored.
//
// A tick looks at "status.json" before it takes a test command, so the
// reply to a "state" written after an answer shows what the answer did: no
// test here waits for something not to happen. The 60 s deadline is left to
// the unit tests, which move a clock instead of waiting a minute.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kDefaultText = "Couldn't add the sound";

class StatusAnswers : public SharedHelperTest {
 protected:
  const Extension& extension() { return driven().run.extension; }

  std::optional<std::int64_t> awaitedAdd() {
    static int count = 0;
    return driven().awaitedAdd("sound-" + std::to_string(++count));
  }

  // Writes the answer and tells whether the panel is on screen once the
  // helper has looked at it.
  bool shownAfter(const json& answer) {
    extension().writeStatus(answer);
    return driven().state().value_or(PanelState{}).visible;
  }

  json opens() { return argsOf(driven().page.calls().value_or(json()), "open"); }
};

TEST_F(StatusAnswers, AFailureReopensThePanelWhereItStoodWithTheText) {
  const auto seq = awaitedAdd();
  ASSERT_TRUE(seq);
  EXPECT_TRUE(shownAfter({{"seq", *seq}, {"ok", false}, {"msg", "No such sound"}}));
  const auto state = driven().state();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->frame, (Rect{64, 394, 460, 132})) << "not where the add left it";
  EXPECT_EQ(opens(), json({"No such sound"}));

  // The wait is over: the same answer again shows nothing more.
  ASSERT_TRUE(driven().channel.hide());
  EXPECT_FALSE(shownAfter({{"seq", *seq}, {"ok", false}, {"msg", "No such sound"}}));
  EXPECT_EQ(opens(), json({"No such sound"}));
}

TEST_F(StatusAnswers, FalseOrZeroIsAFailureWithTheMessageOrTheDefaultText) {
  const struct {
    json fields;
    json text;  // null: a success, nothing shown
  } cases[] = {
      {{{"ok", false}, {"msg", "Disk full"}}, "Disk full"},
      {{{"ok", 0}}, kDefaultText},
      {{{"ok", 0.0}, {"msg", "Zero"}}, "Zero"},
      {{{"ok", false}}, kDefaultText},
      {{{"ok", false}, {"msg", 5}}, kDefaultText},
      {{{"ok", false}, {"msg", nullptr}}, kDefaultText},
      {{{"ok", false}, {"msg", ""}}, ""},
      {{{"ok", false}, {"msg", "Ünïcödé \"quoted\"\n\\ 🔇"}}, "Ünïcödé \"quoted\"\n\\ 🔇"},
      {{{"ok", true}, {"msg", "ignored"}}, nullptr},
      {json::object(), nullptr},
      {{{"ok", 2}}, nullptr},
      {{{"ok", "false"}}, nullptr},
      {{{"ok", nullptr}}, nullptr},
  };
  for (const auto& answer : cases) {
    SCOPED_TRACE(answer.fields.dump());
    const auto seq = awaitedAdd();
    ASSERT_TRUE(seq);
    json status = answer.fields;
    status["seq"] = *seq;
    EXPECT_EQ(shownAfter(status), !answer.text.is_null());
    EXPECT_EQ(opens(), answer.text.is_null() ? json::array() : json::array({answer.text}));
    // Either way the wait has ended: a failure for the same command now
    // shows nothing.
    ASSERT_TRUE(driven().channel.hide());
    EXPECT_FALSE(shownAfter({{"seq", *seq}, {"ok", false}}));
  }
}

TEST_F(StatusAnswers, AnAnswerForAnotherCommandIsIgnoredAndTheWaitGoesOn) {
  const auto seq = awaitedAdd();
  ASSERT_TRUE(seq);
  const json others[] = {
      {{"seq", *seq - 1}, {"ok", false}},
      {{"seq", *seq + 1}, {"ok", false}},
      {{"seq", std::to_string(*seq)}, {"ok", false}},
      {{"seq", double(*seq) + 0.5}, {"ok", false}},
      {{"seq", json::array({*seq})}, {"ok", false}},
      {{"ok", false}},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.dump());
    EXPECT_FALSE(shownAfter(other));
  }
  // A whole number written with a fraction part is the same number.
  EXPECT_TRUE(shownAfter({{"seq", double(*seq)}, {"ok", false}, {"msg", "At last"}}));
  EXPECT_EQ(opens(), json({"At last"}));
}

TEST_F(StatusAnswers, OnlyTheLatestAddOrReplaceIsAwaitedAndAFavChangesNothing) {
  const auto first = awaitedAdd();
  ASSERT_TRUE(first);
  ASSERT_TRUE(driven().page.post({{"type", "replace"}, {"id", "later"}}));
  const auto replace = extension().awaitCommand(
      [](const json& c) { return c.value("id", "") == "later"; }, kReactionTimeout);
  ASSERT_TRUE(replace);
  const auto second = replace->value("seq", std::int64_t{-1});
  ASSERT_TRUE(driven().page.post({{"type", "fav"}, {"id", "starred"}}));
  ASSERT_TRUE(extension().awaitCommand([](const json& c) { return c.value("id", "") == "starred"; },
                                       kReactionTimeout));

  EXPECT_FALSE(shownAfter({{"seq", *first}, {"ok", false}})) << "the replaced add's answer";
  EXPECT_TRUE(shownAfter({{"seq", second}, {"ok", false}, {"msg", "Replace failed"}}));
  EXPECT_EQ(opens(), json({"Replace failed"}));
}

}  // namespace
}  // namespace e2e
