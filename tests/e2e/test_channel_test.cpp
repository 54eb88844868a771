// The test command channel as a driver sees it: each verb and its reply,
// the ids it echoes, the commands it leaves unanswered, and a command file
// caught half-written.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/directory_watch.h"
#include "tests/e2e/support/geometry.h"
#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using nlohmann::json;
using Keys = std::set<std::string>;

Keys keysOf(const json& reply) {
  Keys keys;
  for (const auto& [key, value] : reply.items()) keys.insert(key);
  return keys;
}

std::optional<Rect> frameIn(const std::optional<json>& reply) {
  if (!reply) return std::nullopt;
  return parseFrame(reply->value("frame", ""));
}

bool isPng(const std::filesystem::path& path) {
  return readTextFile(path).starts_with("\x89PNG\r\n\x1a\n");
}

class TestChannelVerbs : public SharedHelperTest {
 protected:
  TestChannel& channel() { return driven().channel; }
  const std::filesystem::path& data() { return driven().run.data.path(); }
};

TEST_F(TestChannelVerbs, ShowHideToggleAndStateReplyWithTheirOwnKeys) {
  const auto shown = channel().show(100, 500);
  ASSERT_TRUE(shown);
  EXPECT_EQ(keysOf(*shown), (Keys{"id", "visible", "key"}));
  EXPECT_EQ(shown->value("visible", false), true);

  const auto state = channel().state();
  ASSERT_TRUE(state);
  EXPECT_EQ(keysOf(*state), (Keys{"id", "visible", "key", "hotkey", "frame"}));
  EXPECT_EQ(state->value("visible", false), true);
  EXPECT_EQ(state->value("hotkey", false), true) << "test mode keeps the hot key";
  EXPECT_EQ(frameIn(state), (Rect{64, 394, 460, 132}));

  const auto hidden = channel().hide();
  ASSERT_TRUE(hidden);
  EXPECT_EQ(keysOf(*hidden), (Keys{"id", "visible"}));
  EXPECT_EQ(hidden->value("visible", true), false);

  // Toggling shows the panel at the pointer, as the hot key does: (700, 300)
  // in X11 space is (700, 600) in global space on a 900 high screen.
  ASSERT_TRUE(desktop::movePointer(700, 300));
  const auto toggledOn = channel().toggle();
  ASSERT_TRUE(toggledOn);
  EXPECT_EQ(keysOf(*toggledOn), (Keys{"id", "visible"}));
  EXPECT_EQ(toggledOn->value("visible", false), true);
  EXPECT_EQ(frameIn(channel().state()), (Rect{664, 494, 460, 132}));
  const auto toggledOff = channel().toggle();
  ASSERT_TRUE(toggledOff);
  EXPECT_EQ(toggledOff->value("visible", true), false);
}

TEST_F(TestChannelVerbs, ShowTakesItsPointFromNumbersAndDefaultsTheRest) {
  const struct {
    json command;
    Rect frame;  // for a top-left corner 36 left of and 26 above the point
  } cases[] = {
      {{{"do", "show"}}, {364, 494, 460, 132}},  // (400, 600)
      {{{"do", "show"}, {"x", "100"}, {"y", 500}}, {364, 394, 460, 132}},
      {{{"do", "show"}, {"x", 100}, {"y", nullptr}}, {64, 494, 460, 132}},
      {{{"do", "show"}, {"x", 100.5}, {"y", 500.25}}, {64.5, 394.25, 460, 132}},
  };
  for (const auto& show : cases) {
    SCOPED_TRACE(show.command.dump());
    const auto reply = channel().send(show.command);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value("visible", false), true);
    EXPECT_EQ(frameIn(channel().state()), show.frame);
  }
}

TEST_F(TestChannelVerbs, EvalRepliesWithTheValueAsTextOrTheError) {
  const struct {
    json js;
    json result;
    bool fails;
  } cases[] = {
      {"'text'", "text", false},
      {"6 * 7", "42", false},
      {"'żółw 🐢 \\u2028'", "żółw 🐢 \u2028", false},
      {"undefined", nullptr, false},
      {"throw new Error('boom')", nullptr, true},
      {"", nullptr, false},
      {42, nullptr, false},  // not a string: the empty script
  };
  for (const auto& eval : cases) {
    SCOPED_TRACE(eval.js.dump());
    const auto reply = channel().send({{"do", "eval"}, {"js", eval.js}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(keysOf(*reply), (Keys{"id", "result", "error"}));
    EXPECT_EQ(reply->value("result", json("missing")), eval.result);
    const auto error = reply->value("error", json("missing"));
    if (eval.fails) {
      EXPECT_TRUE(error.is_string() && error.get<std::string>().find("boom") != std::string::npos)
          << error;
    } else {
      EXPECT_EQ(error, nullptr);
    }
  }
  // Without "js" at all, too.
  const auto reply = channel().send({{"do", "eval"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(keysOf(*reply), (Keys{"id", "result", "error"}));
}

TEST_F(TestChannelVerbs, SnapWritesAPngWhereAskedAndSaysDoneEvenWhenItCannot) {
  ASSERT_TRUE(channel().show(100, 500));
  const auto inData = data() / "snap.png";
  const ScratchDir elsewhere;
  const auto given = elsewhere.path() / "shot.png";

  const auto byDefault = channel().snap();
  ASSERT_TRUE(byDefault);
  EXPECT_EQ(keysOf(*byDefault), (Keys{"id", "done"}));
  EXPECT_EQ(byDefault->value("done", false), true);
  EXPECT_TRUE(isPng(inData));

  std::filesystem::remove(inData);
  const auto atPath = channel().snap(given);
  ASSERT_TRUE(atPath);
  EXPECT_EQ(atPath->value("done", false), true);
  EXPECT_TRUE(isPng(given));
  EXPECT_FALSE(fileExists(inData)) << "written to the data directory too";

  const auto unwritable = channel().snap(elsewhere.path() / "missing" / "shot.png");
  ASSERT_TRUE(unwritable);
  EXPECT_EQ(unwritable->value("done", false), true);
  EXPECT_FALSE(fileExists(elsewhere.path() / "missing"));
  EXPECT_FALSE(fileExists(inData));
}

TEST_F(TestChannelVerbs, AnUnknownVerbOrNoStringVerbGetsNoReply) {
  const char* const commands[] = {
      R"({"do": "Show"})", R"({"do": "jump", "id": 3})", R"({"id": 4})", R"({"do": 3, "id": 5})",
      R"({"do": null})",   R"({"do": ["state"]})",
  };
  for (const char* command : commands) EXPECT_TRUE(channel().sendUnanswered(command));
}

TEST_F(TestChannelVerbs, TheReplyCarriesTheIdWhateverItsTypeAndZeroWithoutOne) {
  const json ids[] = {
      "an id", 12.5, -3,   json::object({{"k", {1, 2}}}), json::array({1, "a", nullptr}),
      nullptr, true, false};
  for (const auto& id : ids) {
    SCOPED_TRACE(id.dump());
    const auto reply = channel().sendText(json{{"do", "state"}, {"id", id}}.dump(), id);
    ASSERT_TRUE(reply);
    EXPECT_EQ(keysOf(*reply), (Keys{"id", "visible", "key", "hotkey", "frame"}));
  }
  const auto reply = channel().sendText(R"({"do": "hide"})", 0);
  ASSERT_TRUE(reply) << "no reply with id 0";
  EXPECT_EQ(*reply, (json{{"id", 0}, {"visible", false}}));
}

TEST_F(TestChannelVerbs, ACommandCaughtHalfWrittenIsCarriedOutOnceComplete) {
  const std::string command =
      R"({"do": "eval", "id": "half", "js": "window.runs = (window.runs || 0) + 1"})";
  const auto half = command.size() / 2;
  DirectoryWatch watch(data());
  writeFileInPlace(data() / "test.json", command.substr(0, half));
  ASSERT_TRUE(waitUntil([&] { return watch.readSinceWritten("test.json"); }, kReplyTimeout));

  appendToFile(data() / "test.json", command.substr(half));
  const auto reply = channel().awaitReply("half");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->value("result", json()), "1");
  std::this_thread::sleep_for(kNothingHappensTime);
  EXPECT_EQ(driven().page.run("String(window.runs)").value_or("no answer"), "1")
      << "carried out again";
}

}  // namespace
}  // namespace e2e
