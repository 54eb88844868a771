#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace {

using platform::Point;
using platform::RunningApp;

constexpr std::int64_t kOwnPid = 4242;  // the fake's process id

const RunningApp kAfterEffects{"com.adobe.AfterEffects", 900};
const RunningApp kFinder{"com.apple.finder", 901};

struct FrontCase {
  const char* name;
  std::optional<RunningApp> app;
  bool wantsHotKey;  // and keeps the panel open
};

void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.name; }

class FrontApplicationTest : public ControllerTest,
                             public testing::WithParamInterface<FrontCase> {};

TEST_P(FrontApplicationTest, RegistersTheHotKeyOnlyForAfterEffectsOrItself) {
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  fake.activate(GetParam().app);
  EXPECT_EQ(state().hotKeyRegistered, GetParam().wantsHotKey);
  EXPECT_EQ(fake.panel().isVisible(), GetParam().wantsHotKey);
}

TEST_P(FrontApplicationTest, UnregistersWhenLeavingAfterEffectsForAnythingElse) {
  fake.front = kAfterEffects;
  start();
  ASSERT_TRUE(state().hotKeyRegistered);
  fake.activate(GetParam().app);
  EXPECT_EQ(countOf(logSinceMark(), "unregisterHotKey 1"), GetParam().wantsHotKey ? 0u : 1u);
  EXPECT_EQ(state().hotKeyRegistered, GetParam().wantsHotKey);
}

const FrontCase kFronts[] = {
    {"AfterEffects", kAfterEffects, true},
    {"AfterEffectsWithSuffix", RunningApp{"com.adobe.AfterEffects.application", 900}, true},
    {"AfterEffectsBeta", RunningApp{"com.adobe.AfterEffectsBeta", 900}, true},
    {"AfterEffectsWithoutProcessId", RunningApp{"com.adobe.AfterEffects", std::nullopt}, true},
    {"ItselfWithoutBundleId", RunningApp{std::nullopt, kOwnPid}, true},
    {"ItselfWithABundleId", RunningApp{"org.example.helper", kOwnPid}, true},
    {"LowerCase", RunningApp{"com.adobe.aftereffects", 900}, false},
    {"ShorterPrefix", RunningApp{"com.adobe.AfterEffect", 900}, false},
    {"PrefixNotAtTheStart", RunningApp{"x.com.adobe.AfterEffects", 900}, false},
    {"AnotherApplication", kFinder, false},
    {"NoBundleId", RunningApp{std::nullopt, 900}, false},
    {"NothingKnown", RunningApp{std::nullopt, std::nullopt}, false},
    {"NoApplication", std::nullopt, false},
    {"AfterEffectsExecutable", RunningApp{std::nullopt, 900, "AfterFX.exe"}, true},
    {"AfterEffectsExecutableInOtherCase", RunningApp{std::nullopt, 900, "afterfx.EXE"}, true},
    {"AfterEffectsExecutableWithoutProcessId",
     RunningApp{std::nullopt, std::nullopt, "AfterFX.exe"}, true},
    {"ExecutableOfAnotherApplication", RunningApp{std::nullopt, 900, "explorer.exe"}, false},
    {"ExecutableWithoutItsExtension", RunningApp{std::nullopt, 900, "AfterFX"}, false},
    {"ExecutableWithAPrefix", RunningApp{std::nullopt, 900, "NotAfterFX.exe"}, false},
    {"ExecutableNamedLikeTheBundleId", RunningApp{std::nullopt, 900, "com.adobe.AfterEffects"},
     false},
    {"BundleIdNamedLikeTheExecutable", RunningApp{"AfterFX.exe", 900}, false},
    {"OtherExecutableWithTheHostsBundleId",
     RunningApp{"com.adobe.AfterEffects", 900, "explorer.exe"}, true},
};

INSTANTIATE_TEST_SUITE_P(Fronts, FrontApplicationTest, testing::ValuesIn(kFronts),
                         [](const auto& info) { return std::string(info.param.name); });

class HotKeyTest : public ControllerTest {};

TEST_F(HotKeyTest, TwoActivationsOfAfterEffectsRegisterOnce) {
  start();
  fake.activate(kAfterEffects);
  fake.activate(kAfterEffects);
  fake.activate(RunningApp{std::nullopt, kOwnPid});
  EXPECT_TRUE(state().hotKeyRegistered);
  EXPECT_EQ(countOf(logSinceMark(), "registerHotKey 49 2048"), 1u);
  EXPECT_EQ(countStartingWith(logSinceMark(), "unregisterHotKey"), 0u);
}

TEST_F(HotKeyTest, RefusedRegistrationIsTriedAgainAtTheNextActivation) {
  start();
  fake.refuseHotKeys = true;
  fake.activate(kAfterEffects);
  EXPECT_FALSE(state().hotKeyRegistered);
  fake.refuseHotKeys = false;
  fake.activate(kAfterEffects);
  EXPECT_TRUE(state().hotKeyRegistered);
  EXPECT_EQ(countStartingWith(logSinceMark(), "registerHotKey"), 2u);
  EXPECT_EQ(countStartingWith(logSinceMark(), "unregisterHotKey"), 0u);
}

TEST_F(HotKeyTest, AnyAppKeepsTheHotKeyButStillHidesThePanel) {
  settings.anyApp = true;
  fake.front = kFinder;
  startLoaded();
  EXPECT_TRUE(state().hotKeyRegistered);
  controller->show({100, 500}, std::nullopt);
  fake.activate(kFinder);
  fake.activate(std::nullopt);
  EXPECT_TRUE(state().hotKeyRegistered);
  EXPECT_EQ(countStartingWith(fake.log, "registerHotKey"), 1u);
  EXPECT_EQ(countStartingWith(fake.log, "unregisterHotKey"), 0u);
  EXPECT_FALSE(fake.panel().isVisible());
}

TEST_F(HotKeyTest, PressTogglesThePanelOnALaterTurnOfTheMainQueue) {
  fake.front = kAfterEffects;
  startLoaded();
  fake.mouse = {100, 500};
  fake.pressHotKey();
  EXPECT_FALSE(fake.panel().isVisible());
  fake.drainMainQueue();
  EXPECT_TRUE(fake.panel().isVisible());
  EXPECT_EQ(state().topLeft, (Point{64, 526}));

  fake.pressHotKey();
  fake.drainMainQueue();
  EXPECT_FALSE(fake.panel().isVisible());

  fake.mouse = {1400, 880};
  fake.pressHotKey();
  fake.drainMainQueue();
  EXPECT_TRUE(fake.panel().isVisible());
  EXPECT_EQ(state().topLeft, (Point{972, 867}));
  EXPECT_EQ(countOf(fake.webView().scripts, "Tallo.open(null)"), 2u);
  EXPECT_EQ(countOf(fake.webView().scripts, "Tallo.closed()"), 1u);
}

TEST_F(HotKeyTest, ActivationNamingNothingHidesAndUnregisters) {
  fake.front = kAfterEffects;
  startLoaded();
  controller->show({100, 500}, std::nullopt);
  mark();
  fake.activate(std::nullopt);
  EXPECT_FALSE(state().hotKeyRegistered);
  EXPECT_EQ(countOf(logSinceMark(), "unregisterHotKey 1"), 1u);
  EXPECT_FALSE(fake.panel().isVisible());
  EXPECT_EQ(scriptsSinceMark(), std::vector<std::string>{"Tallo.closed()"});
}

}  // namespace
