#include <gtest/gtest.h>

#include <sstream>

#include "linux_test_support.h"
#include "tests/support/x11_test_window.h"

namespace {

using linux_test::OtherClient;
using linux_test::pumpFor;
using linux_test::pumpUntil;
using linux_test::run;
using linux_test::sharedPlatform;
using platform::RunningApp;

// Without a window manager the tests play its part and set the root's
// _NET_ACTIVE_WINDOW themselves, as xprop writes it (type CARDINAL).
bool setActiveWindow(Window window) {
  std::ostringstream command;
  command << "xprop -root -f _NET_ACTIVE_WINDOW 32x -set _NET_ACTIVE_WINDOW 0x" << std::hex
          << window;
  return run(command.str());
}

class LinuxWorkspaceTest : public testing::Test {
 protected:
  void SetUp() override {
    sharedPlatform().observeActivations(
        [this](std::optional<RunningApp> app) { activations.push_back(app); });
  }
  void TearDown() override {
    sharedPlatform().observeActivations({});
    run("xprop -root -remove _NET_ACTIVE_WINDOW");
  }

  // The activations reported for setting the property to `window`.
  std::vector<std::optional<RunningApp>> activate(Window window, size_t expected = 1) {
    activations.clear();
    EXPECT_TRUE(setActiveWindow(window));
    pumpUntil([&] { return activations.size() >= expected; }, 2);
    pumpFor(0.1);  // and nothing more
    return activations;
  }

  OtherClient other;
  std::vector<std::optional<RunningApp>> activations;
};

TEST_F(LinuxWorkspaceTest, TheActiveWindowsClassAndPidNameTheApplication) {
  const struct {
    std::optional<WmClass> wmClass;
    std::optional<long> pid;
    RunningApp expected;
  } cases[] = {
      {WmClass{"AfterFX", "com.adobe.AfterEffects.application"},
       4242,
       {"com.adobe.AfterEffects.application", 4242}},
      {std::nullopt, 4242, {std::nullopt, 4242}},
      {WmClass{"raw", "RawClass"}, std::nullopt, {"RawClass", std::nullopt}},
      {std::nullopt, std::nullopt, {std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    Window window = createTestWindow(other.display(), c.wmClass, c.pid);
    using Reports = std::vector<std::optional<RunningApp>>;
    EXPECT_EQ(activate(window), Reports{c.expected});
    EXPECT_EQ(sharedPlatform().frontApplication(), c.expected);
  }
}

TEST_F(LinuxWorkspaceTest, AValueThatNamesNoWindowReportsNoApplication) {
  Window gone = createTestWindow(other.display(), {{"gone", "Gone"}}, 1);
  XDestroyWindow(other.display(), gone);
  XSync(other.display(), False);
  using Reports = std::vector<std::optional<RunningApp>>;
  EXPECT_EQ(activate(gone), Reports{std::nullopt});
  EXPECT_EQ(sharedPlatform().frontApplication(), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, NoneIsNoActivation) {
  EXPECT_TRUE(activate(None, 0).empty());
  EXPECT_EQ(sharedPlatform().frontApplication(), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, EachChangeIsOneActivation) {
  Window window = createTestWindow(other.display(), {{"a", "A"}}, 7);
  EXPECT_EQ(activate(window).size(), 1u);
  EXPECT_EQ(activate(window).size(), 1u);  // set again to the same window
  EXPECT_TRUE(activate(None, 0).empty());
  EXPECT_EQ(activate(window).size(), 1u);
}

TEST_F(LinuxWorkspaceTest, OwnPanelIsReportedWithOurPid) {
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  auto reports = activate(linux_test::panelXid(*panel));
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(reports[0]);
  EXPECT_EQ(reports[0]->pid, sharedPlatform().processId());
  EXPECT_EQ(reports[0]->bundleId, "tallo-helper");
}

TEST_F(LinuxWorkspaceTest, NoPropertyMeansNoFrontApplication) {
  EXPECT_EQ(sharedPlatform().frontApplication(), std::nullopt);
}

}  // namespace
