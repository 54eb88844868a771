// Whatever an extension or a test driver leaves in the files the helper
// reads: garbage, a file caught half-written, a huge file (50 MB) and a
// deeply nested one (100,000 levels). Each time the helper keeps running,
// answers the next command, and acts on the next good file. And a link
// planted where the helper writes its temporary files leads nowhere.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/e2e/support/directory_watch.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using nlohmann::json;
using namespace std::string_literals;

constexpr std::size_t kHugeBytes = 50'000'000;
constexpr int kDeepLevels = 100'000;

// Not JSON, not UTF-8, with a NUL byte and an object's beginning.
const std::string kGarbage = "\xff\xfe\x00{\"do\": \"state\", \x01\x02]]"s;

std::string nestedArrays(int levels) {
  return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']');
}

// The object's text with a further member "pad" that takes it to `bytes`.
std::string padded(const json& object, std::size_t bytes) {
  json grown = object;
  grown["pad"] = std::string(bytes, 'x');
  return grown.dump();
}

// The object's text with a further member "pad" nested `levels` deep.
std::string deep(const json& object, int levels) {
  std::string text = object.dump();
  text.insert(text.size() - 1, ",\"pad\":" + nestedArrays(levels));
  return text;
}

std::string firstHalf(const std::string& text) { return text.substr(0, text.size() / 2); }
std::string secondHalf(const std::string& text) { return text.substr(text.size() / 2); }

class BadInput : public SharedHelperTest {
 protected:
  std::filesystem::path dataPath(const std::string& name) {
    return driven().run.data.path() / name;
  }
  Page& page() { return driven().page; }

  // Writes the file as the extension would, whole or in place, and waits
  // until the helper has read it.
  ::testing::AssertionResult writeAndAwaitRead(const std::string& name, const std::string& text,
                                               bool inPlace = false) {
    DirectoryWatch watch(driven().run.data.path());
    if (inPlace) {
      writeFileInPlace(dataPath(name), text);
    } else {
      writeFileWhole(dataPath(name), text);
    }
    if (waitUntil([&] { return watch.readSinceWritten(name); }, kReplyTimeout)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the helper did not read " << name;
  }

  // The panel's visibility once the helper has taken a "state": nothing
  // when it did not answer, or has stopped running.
  std::optional<bool> visibleNow() {
    const auto state = driven().state();
    if (!state || !keepsRunningFor(driven().run.helper, std::chrono::milliseconds(0))) {
      return std::nullopt;
    }
    return state->visible;
  }
  bool answersAndRuns() { return visibleNow().has_value(); }

  json callsTo(const std::string& fn) { return argsOf(page().calls().value_or(json()), fn); }

  // The length of the member "pad" in the value of the page's last call to
  // `fn`: the value itself would be tens of megabytes.
  std::optional<std::string> lastPadLength(const std::string& fn) {
    return page().run(
        "(c => c.length ? String(c[c.length - 1].arg.pad.length) : 'none')"
        "(calls.filter(c => c.fn === '" +
        fn + "'))");
  }
};

TEST_F(BadInput, TestCommands) {
  auto& channel = driven().channel;
  EXPECT_TRUE(channel.sendUnanswered(kGarbage));
  EXPECT_TRUE(channel.sendUnanswered(nestedArrays(kDeepLevels)));

  const std::string state = R"({"id": "half", "do": "state"})";
  ASSERT_TRUE(writeAndAwaitRead("test.json", firstHalf(state), /*inPlace=*/true));
  appendToFile(dataPath("test.json"), secondHalf(state));
  EXPECT_TRUE(channel.awaitReply("half"));

  EXPECT_TRUE(channel.sendText(padded({{"id", "huge"}, {"do", "state"}}, kHugeBytes), "huge"));
  EXPECT_TRUE(channel.sendText(deep({{"id", "deep"}, {"do", "state"}}, kDeepLevels), "deep"));
  EXPECT_TRUE(answersAndRuns());
}

TEST_F(BadInput, StatusAnswers) {
  const auto seq = driven().awaitedAdd("garbage");
  ASSERT_TRUE(seq);
  for (const auto& bad : {kGarbage, nestedArrays(kDeepLevels), padded({}, kHugeBytes)}) {
    ASSERT_TRUE(writeAndAwaitRead("status.json", bad));
    EXPECT_EQ(visibleNow(), false);
  }
  // Reading that file takes the helper a second or more, on every tick for
  // as long as the add is awaited; the page must still get its turns.
  EXPECT_EQ(page().run("'still there'").value_or("no answer"), "still there");
  const json failure = {{"seq", *seq}, {"ok", false}, {"msg", "half"}};
  ASSERT_TRUE(writeAndAwaitRead("status.json", firstHalf(failure.dump()), /*inPlace=*/true));
  EXPECT_EQ(visibleNow(), false);
  appendToFile(dataPath("status.json"), secondHalf(failure.dump()));
  EXPECT_EQ(visibleNow(), true) << "the completed answer";
  EXPECT_EQ(callsTo("open"), json({"half"}));

  const struct {
    const char* msg;
    std::string (*grown)(const json&);
  } large[] = {
      {"huge", [](const json& answer) { return padded(answer, kHugeBytes); }},
      {"deep", [](const json& answer) { return deep(answer, kDeepLevels); }},
  };
  for (const auto& answer : large) {
    SCOPED_TRACE(answer.msg);
    const auto awaited = driven().awaitedAdd(answer.msg);
    ASSERT_TRUE(awaited);
    ASSERT_TRUE(page().forgetCalls());
    writeFileWhole(dataPath("status.json"),
                   answer.grown({{"seq", *awaited}, {"ok", false}, {"msg", answer.msg}}));
    EXPECT_EQ(visibleNow(), true);
    EXPECT_EQ(callsTo("open"), json({answer.msg}));
    // The next add's wait would read the big answer on every tick.
    writeFileWhole(dataPath("status.json"), "{}");
  }
}

TEST_F(BadInput, OnlineState) {
  for (const auto& bad : {kGarbage, firstHalf(R"({"online": true})")}) {
    ASSERT_TRUE(writeAndAwaitRead("online.json", bad));
    EXPECT_TRUE(answersAndRuns());
    EXPECT_EQ(callsTo("setOnline"), json::array());
  }
  appendToFile(dataPath("online.json"), secondHalf(R"({"online": true})"));
  EXPECT_TRUE(answersAndRuns());
  EXPECT_EQ(callsTo("setOnline"), json::array({{{"online", true}}})) << "the completed file";
  ASSERT_TRUE(page().forgetCalls());

  writeFileWhole(dataPath("online.json"), padded({}, kHugeBytes));
  EXPECT_TRUE(answersAndRuns());
  EXPECT_EQ(page().callNames(), json({"setOnline"}));
  EXPECT_EQ(lastPadLength("setOnline"), std::to_string(kHugeBytes));
  ASSERT_TRUE(page().forgetCalls());

  // The page's script engine gives up on a literal nested this deep; the
  // page and the helper carry on.
  writeFileWhole(dataPath("online.json"), nestedArrays(kDeepLevels));
  EXPECT_TRUE(answersAndRuns());
  writeFileWhole(dataPath("online.json"), "[\"after\"]");
  EXPECT_TRUE(answersAndRuns());
  EXPECT_EQ(callsTo("setOnline"), json::array({{"after"}}));
}

TEST_F(BadInput, SoundData) {
  const auto open = [&] {
    EXPECT_TRUE(driven().channel.hide());
    EXPECT_TRUE(page().forgetCalls());
    EXPECT_TRUE(driven().channel.show(100, 500));
  };
  for (const auto& bad : {kGarbage, firstHalf(R"({"sounds": ["rain"]})")}) {
    writeFileWhole(dataPath("sounds.json"), bad);
    open();
    EXPECT_EQ(page().callNames(), json({"open"}));
  }
  appendToFile(dataPath("sounds.json"), secondHalf(R"({"sounds": ["rain"]})"));
  open();
  EXPECT_EQ(callsTo("setData"), json::array({{{"sounds", {"rain"}}}})) << "the completed file";

  writeFileWhole(dataPath("sounds.json"), padded({}, kHugeBytes));
  open();
  EXPECT_EQ(page().callNames(), json({"setData", "open"}));
  EXPECT_EQ(lastPadLength("setData"), std::to_string(kHugeBytes));

  writeFileWhole(dataPath("sounds.json"), nestedArrays(kDeepLevels));
  open();
  EXPECT_TRUE(answersAndRuns());
  writeFileWhole(dataPath("sounds.json"), "[\"after\"]");
  open();
  EXPECT_EQ(callsTo("setData"), json::array({{"after"}}));
}

// The helper writes its files under a temporary name first. A link planted
// there, to a file or to where none is yet, must not carry the write out of
// the data directory.
TEST_F(BadInput, ALinkPlantedAtATemporaryNameIsNotFollowed) {
  const ScratchDir elsewhere;
  const auto victim = elsewhere.path() / "victim.txt";
  const auto unborn = elsewhere.path() / "unborn.json";
  writeFileWhole(victim, "precious");
  std::filesystem::create_symlink(victim, dataPath("cmd.json.tmp"));
  std::filesystem::create_symlink(unborn, dataPath("search.json.tmp"));

  ASSERT_TRUE(page().postAll({{{"type", "fav"}, {"id", "linked"}},
                              {{"type", "search"}, {"rid", 1}, {"q", "linked"}},
                              {{"type", "height"}, {"h", 200}}}));
  // Messages are handled in order: once the height has changed, the fav and
  // the search have been written, or not.
  EXPECT_TRUE(driven().awaitState([](const PanelState& s) { return s.frame.height == 200; }));
  EXPECT_EQ(readTextFile(victim), "precious");
  EXPECT_FALSE(fileExists(unborn));
  EXPECT_TRUE(answersAndRuns());
  ASSERT_TRUE(page().post({{"type", "height"}, {"h", 132}}));
}

}  // namespace
}  // namespace e2e
