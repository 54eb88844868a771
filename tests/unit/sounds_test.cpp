#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr double kFirstTime = 1'600'000'000.5;
constexpr double kSecondTime = 1'600'000'100.25;

using SoundsTest = ControllerTest;

TEST_F(SoundsTest, NothingIsReadBeforeThePageHasLoaded) {
  writeSounds("[1]", kFirstTime);
  start();
  controller->loadSoundsIfChanged();
  controller->show({100, 500}, std::nullopt);
  EXPECT_TRUE(fake.webView().scripts.empty());
  EXPECT_EQ(state().soundsStamp, std::nullopt);
}

TEST_F(SoundsTest, LoadPushesTheFileAsItIs) {
  writeSounds(" {\"sounds\": [1, 2]}\n", kFirstTime);
  startLoaded();
  EXPECT_EQ(fake.webView().scripts, (Log{"Tallo.setData( {\"sounds\": [1, 2]}\n)"}));
  EXPECT_EQ(state().soundsStamp, kFirstTime);
}

TEST_F(SoundsTest, UnchangedFileIsPushedOnce) {
  writeSounds("[1]", kFirstTime);
  startLoaded();
  EXPECT_EQ(openPanel(), (Log{"Tallo.open(null)"}));
  EXPECT_EQ(openPanel(), (Log{"Tallo.open(null)"}));
}

TEST_F(SoundsTest, ChangedFileIsPushedBeforeThePageOpens) {
  writeSounds("[1]", kFirstTime);
  startLoaded();
  openPanel();
  writeSounds("[2]", kSecondTime);
  EXPECT_EQ(openPanel(), (Log{"Tallo.setData([2])", "Tallo.open(null)"}));
}

TEST_F(SoundsTest, FileMissingAtLoadIsPushedOnceCreated) {
  startLoaded();
  EXPECT_TRUE(fake.webView().scripts.empty());
  EXPECT_EQ(state().soundsStamp, std::nullopt);
  writeSounds("[1]", kFirstTime);
  EXPECT_EQ(openPanel(), (Log{"Tallo.setData([1])", "Tallo.open(null)"}));
}

TEST_F(SoundsTest, OlderModificationTimeCountsAsAChange) {
  writeSounds("[1]", kSecondTime);
  startLoaded();
  writeSounds("[0]", kFirstTime);
  EXPECT_EQ(openPanel(), (Log{"Tallo.setData([0])", "Tallo.open(null)"}));
}

TEST_F(SoundsTest, RewriteKeepingTheTimeIsNotNoticed) {
  writeSounds("[1]", kFirstTime);
  startLoaded();
  writeSounds("[2]", kFirstTime);
  EXPECT_EQ(openPanel(), (Log{"Tallo.open(null)"}));
}

// Text that is not JSON is never spliced into a script, and the same
// version is not read again.
class NotJsonTest : public SoundsTest, public testing::WithParamInterface<std::string> {};

TEST_P(NotJsonTest, IsNotPushedAndNotRetried) {
  writeSounds(GetParam(), kFirstTime);
  startLoaded();
  EXPECT_TRUE(fake.webView().scripts.empty());
  EXPECT_EQ(state().soundsStamp, kFirstTime);
  writeSounds("[1]", kFirstTime);
  EXPECT_EQ(openPanel(), (Log{"Tallo.open(null)"}));
}

INSTANTIATE_TEST_SUITE_P(Texts, NotJsonTest,
                         testing::Values("", "\n", "[1", "[1] [2]", "[1]); alert(1); (", "{'a': 1}",
                                         std::string("[1]\0junk", 8), "NaN", "[1,]"));

TEST_F(SoundsTest, TextThatIsNotUtf8IsRetriedAtTheNextOpening) {
  writeSounds("[\"\xff\"]", kFirstTime);
  startLoaded();
  EXPECT_TRUE(fake.webView().scripts.empty());
  EXPECT_EQ(state().soundsStamp, std::nullopt);
  writeSounds("[\"ok\"]", kFirstTime);
  EXPECT_EQ(openPanel(), (Log{"Tallo.setData([\"ok\"])", "Tallo.open(null)"}));
}

TEST_F(SoundsTest, ReloadPushesOnlyAChangedFile) {
  writeSounds("[1]", kFirstTime);
  startLoaded();
  fake.webView().finishLoading();
  EXPECT_TRUE(scriptsSinceMark().empty());
  writeSounds("[2]", kSecondTime);
  fake.webView().finishLoading();
  EXPECT_EQ(scriptsSinceMark(), (Log{"Tallo.setData([2])"}));
}

}  // namespace
