#include <gtest/gtest.h>

// After GoogleTest: X.h defines macros (None, Bool) that clash with its names.
#include <X11/keysym.h>

#include "linux_test_support.h"
#include "tests/support/x11_test_window.h"

namespace {

using linux_test::OtherClient;
using linux_test::pumpFor;
using linux_test::pumpUntil;
using linux_test::run;
using linux_test::sharedPlatform;

constexpr std::uint32_t kSpace = 49, kA = 0, kReturn = 36, kF1 = 122;
constexpr std::uint32_t shift = 512, control = 4096, option = 2048, command = 256;

class LinuxHotKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    sharedPlatform().installHotKeyHandler([this] { ++presses; });
  }
  void TearDown() override {
    for (platform::HotKeyId id : registered) sharedPlatform().unregisterHotKey(id);
    sharedPlatform().installHotKeyHandler({});
  }

  std::optional<platform::HotKeyId> registerKey(std::uint32_t keyCode, std::uint32_t modifiers) {
    auto id = sharedPlatform().registerHotKey(keyCode, modifiers);
    if (id) registered.push_back(*id);
    return id;
  }

  // Types keys with xdotool; true when the handler saw one more press in time.
  bool pressFires(const std::string& keys, double seconds = 2) {
    int before = presses;
    if (!run("xdotool key " + keys)) return false;
    return pumpUntil([&] { return presses > before; }, seconds);
  }
  // A press that would fire arrives within milliseconds; this waits a little longer.
  bool pressIgnored(const std::string& keys) { return !pressFires(keys, 0.3); }

  std::vector<platform::HotKeyId> registered;
  int presses = 0;
};

TEST_F(LinuxHotKeyTest, RegisteredCombinationsCallTheHandler) {
  const struct {
    std::uint32_t keyCode, modifiers;
    const char* keys;
  } cases[] = {{kSpace, option, "alt+space"},
               {kA, shift | control, "shift+ctrl+a"},
               {kReturn, command, "super+Return"},
               {kF1, 0, "F1"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(registerKey(c.keyCode, c.modifiers)) << c.keys;
    EXPECT_TRUE(pressFires(c.keys)) << c.keys;
  }
}

TEST_F(LinuxHotKeyTest, CapsLockAndNumLockDoNotStopTheKey) {
  ASSERT_TRUE(registerKey(kSpace, option));
  for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
    ASSERT_TRUE(run(std::string("xdotool key ") + lock));
    EXPECT_TRUE(pressFires("alt+space")) << lock;
    ASSERT_TRUE(run(std::string("xdotool key ") + lock));
  }
}

TEST_F(LinuxHotKeyTest, OtherModifiersAndUnregisteredKeysDoNotFire) {
  auto id = registerKey(kSpace, option);
  ASSERT_TRUE(id);
  EXPECT_TRUE(pressIgnored("shift+alt+space"));
  EXPECT_TRUE(pressIgnored("space"));
  sharedPlatform().unregisterHotKey(*id);
  registered.clear();
  EXPECT_TRUE(pressIgnored("alt+space"));
}

// X repeats a held key after 660 ms; each release order ends the hold.
TEST_F(LinuxHotKeyTest, HoldingTheKeyDownFiresOnce) {
  ASSERT_TRUE(registerKey(kSpace, option));
  ASSERT_TRUE(registerKey(kA, shift | control));
  for (const char* keys : {"keydown alt+space sleep 1 keyup space keyup alt",
                           "keydown alt+space sleep 1 keyup alt keyup space",
                           "keydown shift+ctrl+a sleep 1 keyup shift keyup a keyup ctrl"}) {
    presses = 0;
    ASSERT_TRUE(run(std::string("xdotool ") + keys));
    pumpFor(0.2);
    EXPECT_EQ(presses, 1) << keys;
  }
}

TEST_F(LinuxHotKeyTest, FiresWhileThePanelHasTheFocus) {
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  panel->orderFrontRegardless();
  panel->makeKey();
  ASSERT_TRUE(pumpUntil([&] { return panel->isKey(); }));
  ASSERT_TRUE(registerKey(kSpace, option));
  EXPECT_TRUE(pressFires("alt+space"));
}

TEST_F(LinuxHotKeyTest, ThePressGivesThePanelTheFocus) {
  OtherClient other;
  other.focus(createTestWindow(other.display(), {}, {}));
  auto panel = sharedPlatform().createPanel({460, 132}, {});
  sharedPlatform().installHotKeyHandler([&] {
    panel->orderFrontRegardless();
    panel->makeKey();
  });
  ASSERT_TRUE(registerKey(kSpace, option));
  ASSERT_TRUE(run("xdotool key alt+space"));
  EXPECT_TRUE(pumpUntil([&] { return panel->isKey(); }));
}

TEST_F(LinuxHotKeyTest, AKeyHeldByAnotherClientCannotBeRegisteredUntilReleased) {
  OtherClient other;
  Display* display = other.display();
  KeyCode space = XKeysymToKeycode(display, XK_space);
  Window root = DefaultRootWindow(display);
  XGrabKey(display, space, Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  EXPECT_EQ(registerKey(kSpace, option), std::nullopt);
  EXPECT_TRUE(pressIgnored("alt+space"));

  XUngrabKey(display, space, Mod1Mask, root);
  XSync(display, False);
  EXPECT_TRUE(registerKey(kSpace, option));
  EXPECT_TRUE(pressFires("alt+space"));
}

TEST_F(LinuxHotKeyTest, AKeyOnlyHeldWithCapsLockByAnotherClientFailsWhole) {
  OtherClient other;
  Display* display = other.display();
  KeyCode space = XKeysymToKeycode(display, XK_space);
  XGrabKey(display, space, Mod1Mask | LockMask, DefaultRootWindow(display), False, GrabModeAsync,
           GrabModeAsync);
  XSync(display, False);
  EXPECT_EQ(registerKey(kSpace, option), std::nullopt);
  EXPECT_TRUE(pressIgnored("alt+space"));  // the variants that did succeed were released
}

TEST_F(LinuxHotKeyTest, KeyCodesWithoutAKeyFailToRegister) {
  EXPECT_EQ(registerKey(52, option), std::nullopt);
  EXPECT_EQ(registerKey(1000, 0), std::nullopt);
}

}  // namespace
