#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using json = nlohmann::json;
using platform::Point;

// Every command is written with its own modification time, as a driver
// writing one command after another would give it.
class TestChannelTest : public ControllerTest {
 protected:
  // As --test gives them: the channel, and the hot key whatever is in front.
  TestChannelTest() {
    settings.testMode = true;
    settings.anyApp = true;
  }

  void command(std::string_view text) {
    stamp_ += 1;
    writeFileWhole(dataFile("test.json"), text, stamp_);
  }
  // The command, carried out by one tick.
  std::optional<json> run(std::string_view text) {
    command(text);
    return tickAndRead();
  }
  std::optional<json> tickAndRead() {
    controller->tick();
    return reply();
  }
  std::optional<json> reply() { return readDataJson("test-out.json"); }
  double stamp() const { return stamp_; }

 private:
  double stamp_ = 1'600'000'000.0;
};

TEST_F(TestChannelTest, NoCommandFileNoReply) {
  startLoaded();
  fake.advance(1);
  EXPECT_FALSE(fileExists(dataFile("test-out.json")));
}

// --any-app keeps the hot key whatever is in front, and opens nothing else.
TEST_F(TestChannelTest, OutsideTestModeTheFileIsNeverLookedAtEvenWithAnyApp) {
  settings.testMode = false;
  settings.anyApp = true;
  startLoaded();
  command(R"({"id":1,"do":"state"})");
  fake.advance(1);
  EXPECT_FALSE(fileExists(dataFile("test-out.json")));
  EXPECT_EQ(state().testStamp, 0);
}

TEST_F(TestChannelTest, StateRepliesWithExactlyItsKeys) {
  start();
  EXPECT_EQ(run(R"({"id":7,"do":"state"})"), (json{{"id", 7},
                                                   {"visible", false},
                                                   {"key", false},
                                                   {"hotkey", true},
                                                   {"frame", "{{0, 0}, {460, 132}}"}}));
}

TEST_F(TestChannelTest, StateShowsTheFrameAfterAShow) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  auto state = run(R"({"id":7,"do":"state"})");
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["frame"], "{{64, 394}, {460, 132}}");
  EXPECT_EQ((*state)["visible"], true);
  EXPECT_EQ((*state)["key"], true);
}

TEST_F(TestChannelTest, HideWithoutIdRepliesWithIdZero) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  EXPECT_EQ(run(R"({"do":"hide"})"), (json{{"id", 0}, {"visible", false}}));
}

class IdTest : public TestChannelTest, public testing::WithParamInterface<json> {};

TEST_P(IdTest, IsCopiedUnchanged) {
  start();
  auto answer = run(json{{"id", GetParam()}, {"do", "hide"}}.dump());
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["id"], GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ids, IdTest,
                         testing::Values(json(7), json("abc"), json(nullptr), json(1.5), json(true),
                                         json::array({1, "a"}), json{{"a", 1}}, json(-3), json(""),
                                         json::object()));

class DroppedCommandTest : public TestChannelTest,
                           public testing::WithParamInterface<std::string> {};

// A parsed command without a usable verb is taken: the same file is not
// read again until its stamp changes.
TEST_P(DroppedCommandTest, GetsNoReplyAndIsNotTakenAgain) {
  start();
  EXPECT_EQ(run(GetParam()), std::nullopt);
  EXPECT_EQ(state().testStamp, stamp());
  writeFileWhole(dataFile("test.json"), R"({"id":2,"do":"state"})", stamp());
  EXPECT_EQ(tickAndRead(), std::nullopt);
  setModificationTime(dataFile("test.json"), stamp() + 0.5);
  auto answer = tickAndRead();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["id"], 2);
}

INSTANTIATE_TEST_SUITE_P(Commands, DroppedCommandTest,
                         testing::Values(R"({"id":1,"do":"Show"})", R"({"id":1,"do":"jump"})",
                                         R"({"id":1,"do":"state "})", R"({"id":1})",
                                         R"({"id":1,"do":5})", R"({"id":1,"do":null})",
                                         R"({"id":1,"DO":"state"})"));

class UnreadableCommandTest : public TestChannelTest,
                              public testing::WithParamInterface<std::string> {};

// A file caught half-written is read again on every tick, whatever its
// stamp, until it parses.
TEST_P(UnreadableCommandTest, IsReadAgainUntilItParses) {
  start();
  EXPECT_EQ(run(GetParam()), std::nullopt);
  EXPECT_EQ(state().testStamp, 0);
  EXPECT_EQ(tickAndRead(), std::nullopt);
  writeFileWhole(dataFile("test.json"), R"({"id":3,"do":"state"})", stamp());
  auto answer = tickAndRead();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["id"], 3);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableCommandTest,
                         testing::Values(R"({"id":3,"do":"sta)", "", R"(["state"])", R"("state")"));

TEST_F(TestChannelTest, LeftOverCommandIsCarriedOutOnTheFirstTick) {
  command(R"({"id":9,"do":"state"})");
  start();
  fake.advance(0.15);
  auto answer = reply();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["id"], 9);
}

TEST_F(TestChannelTest, ShowBeforeTheLoadOnlyDefers) {
  start();
  EXPECT_EQ(run(R"({"id":1,"do":"show"})"), (json{{"id", 1}, {"visible", false}, {"key", false}}));
  EXPECT_TRUE(state().pendingShow);
  EXPECT_EQ(state().topLeft, (Point{364, 626}));
}

TEST_F(TestChannelTest, ShowAfterTheLoadOpensAtThePoint) {
  startLoaded();
  EXPECT_EQ(run(R"({"id":1,"do":"show"})"), (json{{"id", 1}, {"visible", true}, {"key", true}}));
  EXPECT_EQ(state().topLeft, (Point{364, 626}));
  run(R"({"id":2,"do":"show","x":"100","y":500})");
  EXPECT_EQ(state().topLeft, (Point{364, 526}));
  run(R"({"id":3,"do":"show","x":100.5,"y":null})");
  EXPECT_EQ(state().topLeft, (Point{64.5, 626}));
}

TEST_F(TestChannelTest, TwoTogglesOpenAndCloseAtTheMouse) {
  startLoaded();
  fake.mouse = {100, 500};
  EXPECT_EQ(run(R"({"id":1,"do":"toggle"})"), (json{{"id", 1}, {"visible", true}}));
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
  EXPECT_EQ(run(R"({"id":2,"do":"toggle"})"), (json{{"id", 2}, {"visible", false}}));
}

TEST_F(TestChannelTest, SameCommandRewrittenIsCarriedOutAgain) {
  startLoaded();
  run(R"({"id":1,"do":"toggle"})");
  EXPECT_EQ(run(R"({"id":1,"do":"toggle"})"), (json{{"id", 1}, {"visible", false}}));
}

TEST_F(TestChannelTest, EvalRepliesWhenTheEvaluationCompletes) {
  startLoaded();
  EXPECT_EQ(run(R"({"id":"e","do":"eval","js":"document.title"})"), std::nullopt);
  EXPECT_EQ(fake.webView().scripts.back(), "document.title");
  fake.webView().completeEvaluation({"Tallo", std::nullopt});
  EXPECT_EQ(reply(), (json{{"id", "e"}, {"result", "Tallo"}, {"error", nullptr}}));
}

TEST_F(TestChannelTest, EvalReportsTheError) {
  startLoaded();
  run(R"j({"id":4,"do":"eval","js":"nope()"})j");
  fake.webView().completeEvaluation({std::nullopt, "ReferenceError: Can't find variable: nope"});
  EXPECT_EQ(reply(), (json{{"id", 4},
                           {"result", nullptr},
                           {"error", "ReferenceError: Can't find variable: nope"}}));
}

TEST_F(TestChannelTest, EvalWithoutScriptEvaluatesTheEmptyScript) {
  startLoaded();
  run(R"({"id":5,"do":"eval","js":42})");
  EXPECT_EQ(fake.webView().scripts.back(), "");
  fake.webView().completeEvaluation({std::nullopt, std::nullopt});
  EXPECT_EQ(reply(), (json{{"id", 5}, {"result", nullptr}, {"error", nullptr}}));
}

TEST_F(TestChannelTest, LaterRepliesCanLandBeforeADeferredOne) {
  startLoaded();
  run(R"({"id":1,"do":"eval","js":"1"})");
  EXPECT_EQ((*run(R"({"id":2,"do":"state"})"))["id"], 2);
  fake.webView().completeEvaluation({"1", std::nullopt});
  EXPECT_EQ((*reply())["id"], 1);
}

const std::vector<std::uint8_t> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 1};
const std::string kPngText(kPng.begin(), kPng.end());

TEST_F(TestChannelTest, SnapWritesIntoTheDataDirectoryByDefault) {
  startLoaded();
  EXPECT_EQ(run(R"({"id":6,"do":"snap"})"), std::nullopt);
  fake.webView().completeSnapshot(kPng);
  EXPECT_EQ(readTextFile(dataFile("snap.png")), kPngText);
  EXPECT_EQ(reply(), (json{{"id", 6}, {"done", true}}));
}

TEST_F(TestChannelTest, SnapWritesToTheGivenPathOnly) {
  ScratchDir elsewhere;
  startLoaded();
  run(json{{"id", 6}, {"do", "snap"}, {"path", elsewhere.file("shot.png")}}.dump());
  fake.webView().completeSnapshot(kPng);
  EXPECT_EQ(readTextFile(elsewhere.file("shot.png")), kPngText);
  EXPECT_FALSE(fileExists(dataFile("snap.png")));
  EXPECT_EQ(reply(), (json{{"id", 6}, {"done", true}}));
}

TEST_F(TestChannelTest, SnapThatCannotBeWrittenIsStillDone) {
  startLoaded();
  run(json{{"id", 6}, {"do", "snap"}, {"path", dir.file("missing/shot.png")}}.dump());
  fake.webView().completeSnapshot(kPng);
  EXPECT_EQ(reply(), (json{{"id", 6}, {"done", true}}));
}

TEST_F(TestChannelTest, SnapWithoutAnImageLeavesTheOldFileAndIsStillDone) {
  startLoaded();
  writeFileWhole(dataFile("snap.png"), "old image");
  run(R"({"id":6,"do":"snap","path":7})");
  fake.webView().completeSnapshot(std::nullopt);
  EXPECT_EQ(readTextFile(dataFile("snap.png")), "old image");
  EXPECT_EQ(reply(), (json{{"id", 6}, {"done", true}}));
}

}  // namespace

// The page's errors, as the start script posts them, come back oldest first.
TEST_F(TestChannelTest, ErrorsRepliesWithThePageErrorsKept) {
  startLoaded();
  EXPECT_EQ(run(R"({"id":1,"do":"errors"})"),
            (json{{"id", 1}, {"errors", json::array()}, {"dropped", 0}}));
  fake.webView().postMessage(
      R"({"type":"uncaught","kind":"error","message":"TypeError: x","source":"file:///p.js",)"
      R"("line":12,"column":4})");
  fake.webView().postMessage(R"({"type":"uncaught","kind":"rejection","line":"7"})");

  auto error = [](const char* kind, const char* message, const char* source, int line, int column) {
    return json{{"kind", kind},
                {"message", message},
                {"source", source},
                {"line", line},
                {"column", column}};
  };
  EXPECT_EQ(run(R"({"id":2,"do":"errors"})"),
            (json{{"id", 2},
                  {"errors",
                   {error("error", "TypeError: x", "file:///p.js", 12, 4),
                    error("rejection", "", "", 0, 0)}},
                  {"dropped", 0}}));
}

// A page that throws on every frame keeps the latest errors only.
TEST_F(TestChannelTest, ErrorsKeepsTheLatestHundred) {
  startLoaded();
  for (int i = 1; i <= 105; ++i) {
    fake.webView().postMessage(
        json{{"type", "uncaught"}, {"kind", "error"}, {"message", std::to_string(i)}}.dump());
  }
  auto reply = run(R"({"do":"errors"})");
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["dropped"], 5);
  ASSERT_EQ((*reply)["errors"].size(), 100u);
  EXPECT_EQ((*reply)["errors"].front()["message"], "6");
  EXPECT_EQ((*reply)["errors"].back()["message"], "105");
}

// Outside test mode the errors are kept nowhere: a page posting them
// changes nothing, and a later test channel would have none to tell.
TEST_F(TestChannelTest, OutsideTestModePageErrorsChangeNothing) {
  settings.testMode = false;
  startLoaded();
  auto logged = fake.log.size();
  auto before = state();
  fake.webView().postMessage(R"({"type":"uncaught","kind":"error","message":"x"})");
  EXPECT_EQ(fake.log.size(), logged);
  EXPECT_EQ(state().height, before.height);
  EXPECT_EQ(state().lastSeq, before.lastSeq);
  EXPECT_FALSE(fileExists(dataFile("cmd.json")));
}
