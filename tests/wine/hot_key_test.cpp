// The hot key under Wine, seen through RegisterHotKey itself: a combination
// that one program holds cannot be registered by another, so the probe
// tells whether the helper holds it. The helper takes the key while the host
// application is in front and gives it back when another application is;
// the key and modifiers are those the extension asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/wine/support/stand_ins.h"
#include "tests/wine/support/wine.h"
#include "tests/wine/support/wine_helper.h"

namespace e2e::wine {
namespace {

class HotKey : public WineTest {};

TEST_F(HotKey, HeldWhileTheHostIsInFrontAndGivenBackWhileAnotherApplicationIs) {
  StandInApp host(kHostExecutable);
  StandInApp editor(kOtherExecutable);
  WineHelper helper;
  ASSERT_TRUE(helper.awaitAnnouncement());

  const struct {
    const StandInApp* inFront;
    bool held;
  } steps[] = {{&editor, false}, {&host, true}, {&editor, false}, {&host, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.inFront == &host ? "the host in front" : "another application in front");
    ASSERT_TRUE(step.inFront->bringToFront());
    // The helper takes or gives back the key at a look at the foreground,
    // which is later than usual on a loaded machine.
    EXPECT_TRUE(waitUntil([&] { return hotKeyHeld(kVirtualKeySpace, kModAlt) == step.held; },
                          kReactionTimeout))
        << (step.held ? "not held" : "still held");
  }
  EXPECT_TRUE(printedNothing(helper.process));
}

// Key codes are macOS ones, taken by the key's position; modifiers Carbon
// masks (256 cmd = the Windows key, 512 shift, 2048 option = Alt, 4096
// control). Test mode holds the key whatever is in front.
TEST_F(HotKey, TheKeyAndModifiersGivenOnTheCommandLineAreTheOnesRegistered) {
  constexpr unsigned kModControl = 0x2, kModShift = 0x4, kModWin = 0x8;
  const struct {
    std::vector<std::string> options;
    unsigned virtualKey;
    unsigned modifiers;
  } cases[] = {
      {{}, kVirtualKeySpace, kModAlt},
      {{"--key", "0", "--mods", "4608"}, 'A', kModControl | kModShift},
      {{"--key", "36", "--mods", "256"}, 0x0D /* VK_RETURN */, kModWin},
      {{"--key", "122", "--mods", "0"}, 0x70 /* VK_F1 */, 0},
  };
  for (const auto& hotKey : cases) {
    SCOPED_TRACE(::testing::PrintToString(hotKey.options));
    std::vector<std::string> options = hotKey.options;
    options.push_back("--test");
    WineHelper helper(options);
    ASSERT_TRUE(helper.awaitAnnouncement());
    EXPECT_EQ(hotKeyHeld(hotKey.virtualKey, hotKey.modifiers), true);
    if (hotKey.virtualKey != kVirtualKeySpace) {
      EXPECT_EQ(hotKeyHeld(kVirtualKeySpace, kModAlt), false) << "Alt+Space taken as well";
    }
    EXPECT_TRUE(printedNothing(helper.process));
  }
}

}  // namespace
}  // namespace e2e::wine
