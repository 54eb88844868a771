#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "controller_fixture.h"

namespace {

using Log = std::vector<std::string>;

constexpr double kFirstTime = 1'600'000'000.5;
constexpr double kSecondTime = 1'600'000'100.25;
constexpr double kThirdTime = 1'600'000'200.75;

// A helper started with --preload whose page has loaded "sounds.json" [1].
class PreloadTest : public ControllerTest {
 protected:
  void SetUp() override {
    settings.preload = true;
    writeSounds("[1]", kFirstTime);
    startLoaded();
  }
  // The scripts of a few ticks.
  Log ticks() {
    mark();
    for (int i = 0; i < 3; ++i) controller->tick();
    return scriptsSinceMark();
  }
};

TEST_F(PreloadTest, ChangeWhileHiddenIsPushedAtTheNextTickAndNotAtTheOpening) {
  writeSounds("[2]", kSecondTime);
  mark();
  controller->tick();
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setData([2])"});
  EXPECT_EQ(state().soundsStamp, kSecondTime);
  EXPECT_TRUE(ticks().empty()) << "pushed again unchanged";
  EXPECT_EQ(openPanel(), Log{"Tallo.open(null)"});
}

TEST_F(PreloadTest, ChangeWhileVisibleWaitsForTheNextOpening) {
  controller->show({100, 500}, std::nullopt);
  writeSounds("[2]", kSecondTime);
  EXPECT_TRUE(ticks().empty());
  controller->hide();
  EXPECT_EQ(openPanel(), (Log{"Tallo.setData([2])", "Tallo.open(null)"}));
}

TEST_F(PreloadTest, ChangeWhileVisibleIsPushedAtTheFirstTickAfterTheHiding) {
  controller->show({100, 500}, std::nullopt);
  writeSounds("[2]", kSecondTime);
  EXPECT_TRUE(ticks().empty());
  controller->hide();
  EXPECT_EQ(ticks(), Log{"Tallo.setData([2])"});
}

TEST_F(PreloadTest, NothingIsPushedWhileThePageReloads) {
  fake.webView().endProcess();
  writeSounds("[2]", kSecondTime);
  EXPECT_TRUE(ticks().empty());
  fake.webView().finishLoading();
  EXPECT_EQ(scriptsSinceMark(), Log{"Tallo.setData([2])"});
}

// The same helper started without the option.
class WithoutPreloadTest : public PreloadTest {
 protected:
  void SetUp() override {
    writeSounds("[1]", kFirstTime);
    startLoaded();
  }
};

TEST_F(WithoutPreloadTest, NothingIsPushedWhileHidden) {
  writeSounds("[2]", kSecondTime);
  EXPECT_TRUE(ticks().empty());
  EXPECT_EQ(openPanel(), (Log{"Tallo.setData([2])", "Tallo.open(null)"}));
}

// A version the page cannot have. The heartbeat reads it once and waits for
// the next change of its time; the opening keeps the rules it has without
// the option.
struct UnusableCase {
  const char* name;
  std::function<void(const std::string& path, double seconds)> write;
  bool retriedAtOpening;
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableVersionTest : public PreloadTest, public testing::WithParamInterface<UnusableCase> {
 protected:
  // Replaces the unusable version with usable text under the same time:
  // only a read sees the difference.
  void repairKeepingTheTime() {
    std::filesystem::remove(dataFile("sounds.json"));
    writeSounds("[\"ok\"]", kSecondTime);
  }
};

TEST_P(UnusableVersionTest, IsReadOnceByTheHeartbeat) {
  GetParam().write(dataFile("sounds.json"), kSecondTime);
  EXPECT_TRUE(ticks().empty());
  repairKeepingTheTime();
  EXPECT_TRUE(ticks().empty()) << "the same version read again";

  Log opened = GetParam().retriedAtOpening ? Log{"Tallo.setData([\"ok\"])", "Tallo.open(null)"}
                                           : Log{"Tallo.open(null)"};
  EXPECT_EQ(openPanel(), opened);

  writeSounds("[3]", kThirdTime);
  EXPECT_EQ(ticks(), Log{"Tallo.setData([3])"});
}

const UnusableCase kUnusable[] = {
    {"Unreadable",
     [](const std::string& path, double seconds) {
       std::filesystem::remove(path);
       std::filesystem::create_directory(path);
       setModificationTime(path, seconds);
     },
     true},
    {"NotUtf8",
     [](const std::string& path, double seconds) { writeFileWhole(path, "[\"\xff\"]", seconds); },
     true},
    {"NotJson",
     [](const std::string& path, double seconds) { writeFileWhole(path, "[1", seconds); }, false},
};

INSTANTIATE_TEST_SUITE_P(Versions, UnusableVersionTest, testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
