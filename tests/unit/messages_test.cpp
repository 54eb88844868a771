#include <gtest/gtest.h>

#include <filesystem>

#include "controller_fixture.h"

namespace {

using platform::fake::describe;
using json = nlohmann::json;

// 1,712,345,678.25 s is 1,712,345,678,250 ms: sequence number 345,678,250.
constexpr double kNow = 1'712'345'678.25;
constexpr std::int64_t kSeqNow = 345'678'250;

class MessagesTest : public ControllerTest {
 protected:
  void SetUp() override {
    fake.clock = kNow;
    startLoaded();
    controller->show({100, 500}, std::nullopt);
    mark();
  }
  void post(const json& body) { fake.webView().postMessage(body.dump()); }
  std::vector<std::string> dataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(MessagesTest, CloseHidesThePanel) {
  post({{"type", "close"}});
  EXPECT_EQ(scriptsSinceMark(), std::vector<std::string>{"Tallo.closed()"});
  EXPECT_FALSE(fake.panel().isVisible());
}

struct HeightCase {
  const char* name;
  json h;  // null: no "h" at all
  double height;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class HeightTest : public MessagesTest, public testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTest, ClampsAndKeepsTheTopEdge) {
  json body{{"type", "height"}};
  if (!GetParam().h.is_null()) body["h"] = GetParam().h;
  post(body);
  EXPECT_EQ(state().height, GetParam().height);
  EXPECT_EQ(fake.panel().frame().maxY(), 526);
  EXPECT_EQ(fake.panel().frame().size.width, 460);
  EXPECT_EQ(fake.panel().frame().size.height, GetParam().height);
}

const HeightCase kHeights[] = {
    {"Taller", 300, 300},   {"AboveTheMost", 1000, 560}, {"BelowTheLeast", 10, 60},
    {"Negative", -5, 60},   {"Fraction", 200.5, 200.5},  {"Least", 60, 60},
    {"Most", 560, 560},     {"Huge", 1e300, 560},        {"DigitsInAString", "300", 132},
    {"Boolean", true, 132}, {"Missing", nullptr, 132},   {"Array", json::array({300}), 132},
};

INSTANTIATE_TEST_SUITE_P(Requests, HeightTest, testing::ValuesIn(kHeights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, HeightChangeReframesAndRefreshesTheShadow) {
  post({{"type", "height"}, {"h", 300}});
  EXPECT_EQ(describe(fake.panel().frame()), "64,226 460x300");
  EXPECT_EQ(countOf(logSinceMark(), "invalidateShadow"), 1u);
}

TEST_F(MessagesTest, HeightChangeOfAHiddenPanelFramesItWithoutShowingIt) {
  controller->hide();
  mark();
  post({{"type", "height"}, {"h", 200}});
  EXPECT_EQ(describe(fake.panel().frame()), "64,326 460x200");
  EXPECT_FALSE(fake.panel().isVisible());
  controller->show({100, 500}, std::nullopt);
  EXPECT_EQ(describe(fake.panel().frame()), "64,326 460x200");
}

TEST_F(MessagesTest, HeightMessageWithoutANumberChangesNothing) {
  post({{"type", "height"}, {"h", "300"}});
  EXPECT_EQ(describe(fake.panel().frame()), "64,394 460x132");
  EXPECT_EQ(state().height, 132);
}

struct CommandCase {
  const char* name;
  json body;
  json expected;  // "cmd.json" without its "seq"
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class FavTest : public MessagesTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(FavTest, WritesTheCommandWithItsDefaultsAndKeepsThePanelOpen) {
  post(GetParam().body);
  auto written = readDataJson("cmd.json");
  ASSERT_TRUE(written);
  json expected = GetParam().expected;
  expected["seq"] = kSeqNow;
  EXPECT_EQ(*written, expected);
  EXPECT_EQ(state().lastSeq, kSeqNow);
  EXPECT_EQ(state().awaited, std::nullopt);
  EXPECT_TRUE(fake.panel().isVisible());
}

const CommandCase kFavs[] = {
    {"OnMissing", {{"type", "fav"}, {"id", "s1"}}, {{"cmd", "fav"}, {"id", "s1"}, {"on", true}}},
    {"OnFalse",
     {{"type", "fav"}, {"id", "s1"}, {"on", false}},
     {{"cmd", "fav"}, {"id", "s1"}, {"on", false}}},
    {"OnAsString",
     {{"type", "fav"}, {"id", "s1"}, {"on", "false"}},
     {{"cmd", "fav"}, {"id", "s1"}, {"on", true}}},
    {"OnAsNumber",
     {{"type", "fav"}, {"id", "s1"}, {"on", 0}},
     {{"cmd", "fav"}, {"id", "s1"}, {"on", true}}},
    {"IdAsNumber", {{"type", "fav"}, {"id", 5}}, {{"cmd", "fav"}, {"id", ""}, {"on", true}}},
    {"ExtraFields",
     {{"type", "fav"}, {"id", "s1"}, {"seq", 1}, {"cmd", "add"}, {"q", "x"}},
     {{"cmd", "fav"}, {"id", "s1"}, {"on", true}}},
};

INSTANTIATE_TEST_SUITE_P(Bodies, FavTest, testing::ValuesIn(kFavs),
                         [](const auto& info) { return std::string(info.param.name); });

class SearchTest : public MessagesTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(SearchTest, WritesTheRequestWithItsDefaults) {
  post(GetParam().body);
  EXPECT_EQ(readDataJson("search.json"), GetParam().expected);
  EXPECT_EQ(state().lastSeq, 0);
  EXPECT_FALSE(fileExists(dataFile("cmd.json")));
  EXPECT_TRUE(fake.panel().isVisible());
}

const json kEmptySearch{{"rid", nullptr}, {"q", ""}, {"srcs", json::array()}};

const CommandCase kSearches[] = {
    {"Alone", {{"type", "search"}}, kEmptySearch},
    {"Full",
     {{"type", "search"}, {"rid", 7}, {"q", "door slam"}, {"srcs", {"a", "b"}}},
     {{"rid", 7}, {"q", "door slam"}, {"srcs", {"a", "b"}}}},
    {"FractionalRid",
     {{"type", "search"}, {"rid", 1.5}},
     {{"rid", 1.5}, {"q", ""}, {"srcs", json::array()}}},
    {"RidAsString", {{"type", "search"}, {"rid", "7"}}, kEmptySearch},
    {"QueryAsNumber", {{"type", "search"}, {"q", 12}}, kEmptySearch},
    {"NumberAmongSources", {{"type", "search"}, {"srcs", {"a", 1, "b"}}}, kEmptySearch},
    {"SourcesAsString", {{"type", "search"}, {"srcs", "a"}}, kEmptySearch},
    {"EmptySources", {{"type", "search"}, {"srcs", json::array()}}, kEmptySearch},
    {"ExtraFields", {{"type", "search"}, {"id", "s1"}, {"seq", 3}}, kEmptySearch},
};

INSTANTIATE_TEST_SUITE_P(Bodies, SearchTest, testing::ValuesIn(kSearches),
                         [](const auto& info) { return std::string(info.param.name); });

class SoundCommandTest : public MessagesTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(SoundCommandTest, WritesAwaitsAndHides) {
  post(GetParam().body);
  json expected = GetParam().expected;
  expected["seq"] = kSeqNow;
  EXPECT_EQ(readDataJson("cmd.json"), expected);
  EXPECT_EQ(state().awaited, (AwaitedCommand{kSeqNow, kNow + 60}));
  EXPECT_EQ(scriptsSinceMark(), std::vector<std::string>{"Tallo.closed()"});
  EXPECT_FALSE(fake.panel().isVisible());
}

const CommandCase kSoundCommands[] = {
    {"Add", {{"type", "add"}, {"id", "s1"}}, {{"cmd", "add"}, {"id", "s1"}}},
    {"AddWithoutId", {{"type", "add"}}, {{"cmd", "add"}, {"id", ""}}},
    {"AddWithExtraFields",
     {{"type", "add"}, {"id", "s1"}, {"on", false}, {"msg", "x"}},
     {{"cmd", "add"}, {"id", "s1"}}},
    {"Replace", {{"type", "replace"}, {"id", "s2"}}, {{"cmd", "replace"}, {"id", "s2"}}},
    {"ReplaceIdAsObject",
     {{"type", "replace"}, {"id", {{"a", 1}}}},
     {{"cmd", "replace"}, {"id", ""}}},
};

INSTANTIATE_TEST_SUITE_P(Bodies, SoundCommandTest, testing::ValuesIn(kSoundCommands),
                         [](const auto& info) { return std::string(info.param.name); });

class IgnoredBodyTest : public MessagesTest, public testing::WithParamInterface<std::string> {};

TEST_P(IgnoredBodyTest, ChangesNothing) {
  fake.buttons = 1;
  const auto scriptsBefore = fake.webView().scripts.size();
  fake.webView().postMessage(GetParam());
  EXPECT_TRUE(fake.panel().isVisible());
  EXPECT_EQ(describe(fake.panel().frame()), "64,394 460x132");
  EXPECT_FALSE(state().dragging);
  EXPECT_EQ(fake.webView().scripts.size(), scriptsBefore) << "the page was told something";
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"helper.json"});
  EXPECT_EQ(state().height, 132);
  EXPECT_EQ(state().lastSeq, 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, IgnoredBodyTest,
                         testing::Values(R"({"type":"Close"})", R"({"type":"ADD","id":"s1"})",
                                         R"({"type":"adds"})", R"({"type":"ad"})",
                                         R"({"type":"close "})", R"({"type":"Drag"})",
                                         R"({"type":"Search"})", R"({"type":"fav\u0000"})",
                                         R"({"Type":"close"})", R"({"type":1})", R"({"type":null})",
                                         R"({"type":["close"]})", R"({})", R"("close")",
                                         R"(["close"])", "42", "null", "", "{type:'close'}",
                                         R"({"type":"close"} trailing)"));

TEST_F(MessagesTest, FavLeavesAnAwaitedCommandAwaited) {
  post({{"type", "add"}, {"id", "s1"}});
  auto awaited = state().awaited;
  fake.clock += 1;
  post({{"type", "fav"}, {"id", "s2"}});
  post({{"type", "search"}, {"q", "x"}});
  EXPECT_EQ(awaitedSeq(), kSeqNow);
  EXPECT_EQ(state().awaited, awaited);
  EXPECT_EQ(state().lastSeq, kSeqNow + 1000);
}

TEST_F(MessagesTest, SecondAddReplacesTheAwaitedCommand) {
  post({{"type", "add"}, {"id", "s1"}});
  fake.clock += 0.5;
  post({{"type", "replace"}, {"id", "s2"}});
  EXPECT_EQ(readDataJson("cmd.json"),
            (json{{"seq", kSeqNow + 500}, {"cmd", "replace"}, {"id", "s2"}}));
  EXPECT_EQ(state().awaited, (AwaitedCommand{kSeqNow + 500, kNow + 60.5}));
}

TEST_F(MessagesTest, CommandsInTheSameMillisecondGetDifferentNumbers) {
  post({{"type", "fav"}, {"id", "s1"}});
  post({{"type", "add"}, {"id", "s2"}});
  EXPECT_EQ(readDataJson("cmd.json"), (json{{"seq", kSeqNow + 1}, {"cmd", "add"}, {"id", "s2"}}));
  EXPECT_EQ(awaitedSeq(), kSeqNow + 1);
}

TEST_F(MessagesTest, FailedWriteStillHidesAndAwaits) {
  std::filesystem::create_directory(dataFile("cmd.json.tmp"));
  post({{"type", "add"}, {"id", "s1"}});
  EXPECT_FALSE(fileExists(dataFile("cmd.json")));
  EXPECT_EQ(awaitedSeq(), kSeqNow);
  EXPECT_FALSE(fake.panel().isVisible());
}

// Just before a wrap of the sequence numbers: 999,999,999,999 ms.
constexpr double kLastMillisecond = 1'000'000'000.0 - 0.0009765625;

class WrapTest : public ControllerTest {};

TEST_F(WrapTest, CommandAtMillisecondZeroIsNumberedOneAndItsAnswerIsTaken) {
  fake.clock = kLastMillisecond;
  startLoaded();
  fake.webView().postMessage(R"({"type":"fav","id":"s1"})");
  EXPECT_EQ(state().lastSeq, 999'999'999);
  fake.clock = 1'000'000'000.0;
  fake.webView().postMessage(R"({"type":"add","id":"s2"})");
  EXPECT_EQ(readDataJson("cmd.json"), (json{{"seq", 1}, {"cmd", "add"}, {"id", "s2"}}));
  EXPECT_EQ(awaitedSeq(), 1);
  writeFileWhole(dataFile("status.json"), R"({"seq":1,"ok":false,"msg":"No such sound"})");
  controller->tick();
  EXPECT_EQ(awaitedSeq(), std::nullopt);
  EXPECT_EQ(countOf(fake.webView().scripts, R"(Tallo.open("No such sound"))"), 1u);
}

TEST_F(WrapTest, CollisionOnTheLastNumberWrapsPastZeroToOne) {
  fake.clock = kLastMillisecond;
  startLoaded();
  fake.webView().postMessage(R"({"type":"add","id":"s1"})");
  EXPECT_EQ(awaitedSeq(), 999'999'999);
  fake.webView().postMessage(R"({"type":"add","id":"s2"})");
  EXPECT_EQ(state().lastSeq, 1);
  EXPECT_EQ(awaitedSeq(), 1);
}

TEST_F(WrapTest, FirstCommandAtNumberZeroMovesToOne) {
  fake.clock = 1'000'000'000.0;
  startLoaded();
  fake.webView().postMessage(R"({"type":"add","id":"s1"})");
  EXPECT_EQ(state().lastSeq, 1);
  EXPECT_EQ(awaitedSeq(), 1);
}

}  // namespace
