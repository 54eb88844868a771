#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using platform::Point;
using Log = std::vector<std::string>;

constexpr double kFirstTime = 1'600'000'000.5;
constexpr double kSecondTime = 1'600'000'100.25;
// 1,700,000,000,042 ms: sequence number 42.
constexpr double kTimeOfNumber42 = 1'700'000'000.042;

// The panel last stood at (64, 526) and was hidden by an "add" that now
// awaits the answer numbered 42.
class StatusTest : public ControllerTest {
 protected:
  void SetUp() override {
    fake.clock = kTimeOfNumber42;
    startLoaded();
    controller->show({100, 500}, std::nullopt);
    fake.webView().postMessage(R"({"type":"add","id":"s1"})");
    ASSERT_EQ(awaitedSeq(), 42);
    mark();
  }
  void answer(std::string_view text) { writeFileWhole(dataFile("status.json"), text); }
};

struct StatusCase {
  const char* name;
  std::string status;
  bool ends;                          // the wait is over
  std::optional<std::string> opened;  // the script that reopens the panel
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusRuleTest : public StatusTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusRuleTest, MatchesOnlyTheAwaitedNumber) {
  answer(GetParam().status);
  controller->tick();
  EXPECT_EQ(awaitedSeq(), GetParam().ends ? std::nullopt : std::optional<std::int64_t>(42));
  Log expected;
  if (GetParam().opened) expected.push_back(*GetParam().opened);
  EXPECT_EQ(scriptsSinceMark(), expected);
  EXPECT_EQ(fake.panel().isVisible(), GetParam().opened.has_value());
}

const std::string kDefault = R"(Tallo.open("Couldn't add the sound"))";

const StatusCase kStatuses[] = {
    {"OtherNumber", R"({"seq":41,"ok":false})", false, std::nullopt},
    {"FailureWithText", R"({"seq":42,"ok":false,"msg":"Disk full"})", true,
     R"(Tallo.open("Disk full"))"},
    {"FailureWithoutText", R"({"seq":42,"ok":false})", true, kDefault},
    {"TextAsNumber", R"({"seq":42,"ok":false,"msg":7})", true, kDefault},
    {"EmptyText", R"({"seq":42,"ok":false,"msg":""})", true, R"(Tallo.open(""))"},
    {"TextToEscape", R"({"seq":42,"ok":false,"msg":"say \"no\"\n"})", true,
     R"(Tallo.open("say \"no\"\n"))"},
    {"Success", R"({"seq":42,"ok":true,"msg":"ignored"})", true, std::nullopt},
    {"OkMissing", R"({"seq":42})", true, std::nullopt},
    {"OkTwo", R"({"seq":42,"ok":2})", true, std::nullopt},
    {"OkOne", R"({"seq":42,"ok":1})", true, std::nullopt},
    {"OkZero", R"({"seq":42,"ok":0})", true, kDefault},
    {"OkZeroPointZero", R"({"seq":42,"ok":0.0})", true, kDefault},
    {"OkAsString", R"({"seq":42,"ok":"false"})", true, std::nullopt},
    {"OkNull", R"({"seq":42,"ok":null})", true, std::nullopt},
    {"WholeFloat", R"({"seq":42.0,"ok":false})", true, kDefault},
    {"Exponent", R"({"seq":4.2e1,"ok":false})", true, kDefault},
    {"Fraction", R"({"seq":42.5,"ok":false})", false, std::nullopt},
    {"DigitsInAString", R"({"seq":"42","ok":false})", false, std::nullopt},
    {"Negative", R"({"seq":-42,"ok":false})", false, std::nullopt},
    {"Beyond64Bits", R"({"seq":18446744073709551658,"ok":false})", false, std::nullopt},
    {"SeqMissing", R"({"ok":false})", false, std::nullopt},
    {"Array", R"([{"seq":42,"ok":false}])", false, std::nullopt},
    {"HalfWritten", R"({"seq":42,"ok":fa)", false, std::nullopt},
    {"Empty", "", false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Answers, StatusRuleTest, testing::ValuesIn(kStatuses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, FailureReopensThePanelWhereItStood) {
  answer(R"({"seq":42,"ok":false})");
  controller->tick();
  EXPECT_EQ(state().topLeft, (Point{64, 526}));
  EXPECT_TRUE(fake.panel().isKey());
}

TEST_F(StatusTest, FailureLeftInTheFileIsShownOnce) {
  answer(R"({"seq":42,"ok":false})");
  controller->tick();
  controller->hide();
  controller->tick();
  controller->tick();
  EXPECT_EQ(countOf(scriptsSinceMark(), kDefault), 1u);
}

TEST_F(StatusTest, HalfWrittenAnswerIsReadAgainOnTheNextTick) {
  answer(R"({"seq":42,"ok":fa)");
  controller->tick();
  answer(R"({"seq":42,"ok":false})");
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{kDefault});
}

TEST_F(StatusTest, NothingIsAwaitedWithoutAWaitingNumber) {
  answer(R"({"seq":42,"ok":true})");
  controller->tick();
  ASSERT_EQ(state().awaited, std::nullopt);
  mark();
  answer(R"({"seq":0,"ok":false})");
  controller->tick();
  EXPECT_FALSE(fake.panel().isVisible()) << "a failure reopened the panel";
  EXPECT_TRUE(scriptsSinceMark().empty());
}

TEST_F(StatusTest, DeadlineEndsTheWaitSilently) {
  fake.advance(59.9);
  EXPECT_EQ(awaitedSeq(), 42);
  fake.advance(0.3);
  EXPECT_EQ(state().awaited, std::nullopt);
  answer(R"({"seq":42,"ok":false})");
  fake.advance(1);
  EXPECT_TRUE(scriptsSinceMark().empty());
}

TEST_F(StatusTest, AnswerInPlaceIsTakenEvenJustAfterTheDeadline) {
  fake.clock += 61;  // a second past the deadline, no tick meanwhile
  answer(R"({"seq":42,"ok":false})");
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{kDefault});
}

TEST_F(StatusTest, FailureShowsTheMessageEvenOverAVisiblePanel) {
  controller->show({1400, 880}, std::nullopt);
  mark();
  answer(R"({"seq":42,"ok":false,"msg":"x"})");
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{R"(Tallo.open("x"))"});
  EXPECT_EQ(state().topLeft, (Point{972, 867}));
}

// "online.json" reaches the page through the guarded call.
class OnlineTest : public ControllerTest {
 protected:
  void online(std::string_view text, double seconds) {
    writeFileWhole(dataFile("online.json"), text, seconds);
  }
};

TEST_F(OnlineTest, NeverForwardedBeforeThePageHasLoaded) {
  online("true", kFirstTime);
  start();
  fake.advance(1);
  EXPECT_TRUE(fake.webView().scripts.empty());
  EXPECT_EQ(state().onlineStamp, std::nullopt);
}

TEST_F(OnlineTest, FirstTickAfterTheLoadForwardsOnce) {
  online("true", kFirstTime);
  startLoaded();
  controller->tick();
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setOnline && Tallo.setOnline(true)"});
  EXPECT_EQ(state().onlineStamp, kFirstTime);
}

TEST_F(OnlineTest, MissingFileIsForwardedOnceCreated) {
  startLoaded();
  controller->tick();
  EXPECT_EQ(state().onlineStamp, 0);
  EXPECT_TRUE(scriptsSinceMark().empty());
  online(R"({"online":false})", kFirstTime);
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{R"(Tallo.setOnline && Tallo.setOnline({"online":false}))"});
}

TEST_F(OnlineTest, RewriteWithTheSameContentIsForwardedAgain) {
  online("true", kFirstTime);
  startLoaded();
  controller->tick();
  online("true", kSecondTime);
  controller->tick();
  EXPECT_EQ(countOf(scriptsSinceMark(), "Tallo.setOnline && Tallo.setOnline(true)"), 2u);
}

TEST_F(OnlineTest, TextIsInsertedVerbatim) {
  online(" false\n", kFirstTime);
  startLoaded();
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setOnline && Tallo.setOnline( false\n)"});
}

class UnusableOnlineTest : public OnlineTest, public testing::WithParamInterface<std::string> {};

// Stamped before it is read: the same version is not tried again.
TEST_P(UnusableOnlineTest, IsNotForwardedAndNotRetried) {
  online(GetParam(), kFirstTime);
  startLoaded();
  controller->tick();
  EXPECT_EQ(state().onlineStamp, kFirstTime);
  online("true", kFirstTime);
  controller->tick();
  EXPECT_TRUE(scriptsSinceMark().empty());
  setModificationTime(dataFile("online.json"), kSecondTime);
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setOnline && Tallo.setOnline(true)"});
}

INSTANTIATE_TEST_SUITE_P(Texts, UnusableOnlineTest,
                         testing::Values("", "\n", "online", "tru", "true false", "\"\xff\"",
                                         "true); alert(1); (", std::string("true\0", 5)));

}  // namespace
