#include "platform/linux/linux_key_codes.h"

#include <gtest/gtest.h>

// After GoogleTest: X.h defines macros (None, Bool) that clash with its names.
#include <X11/X.h>
#include <X11/keysym.h>

namespace {

using platform::linux_key_codes::keysymForMacKeyCode;
using platform::linux_key_codes::ModifierMasks;
using platform::linux_key_codes::xModifiersForCarbon;

TEST(LinuxKeyCodes, MacVirtualKeysMapToUsAnsiKeysyms) {
  const struct {
    std::uint32_t macKeyCode;
    unsigned long keysym;
  } cases[] = {
      {0, XK_a},
      {11, XK_b},
      {6, XK_z},
      {18, XK_1},
      {29, XK_0},
      {25, XK_9},
      {27, XK_minus},
      {24, XK_equal},
      {33, XK_bracketleft},
      {30, XK_bracketright},
      {39, XK_apostrophe},
      {41, XK_semicolon},
      {42, XK_backslash},
      {43, XK_comma},
      {47, XK_period},
      {44, XK_slash},
      {50, XK_grave},
      {36, XK_Return},
      {48, XK_Tab},
      {49, XK_space},
      {51, XK_BackSpace},
      {53, XK_Escape},
      {117, XK_Delete},
      {122, XK_F1},
      {120, XK_F2},
      {99, XK_F3},
      {118, XK_F4},
      {96, XK_F5},
      {97, XK_F6},
      {98, XK_F7},
      {100, XK_F8},
      {101, XK_F9},
      {109, XK_F10},
      {103, XK_F11},
      {111, XK_F12},
      {123, XK_Left},
      {124, XK_Right},
      {125, XK_Down},
      {126, XK_Up},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keysymForMacKeyCode(c.macKeyCode), c.keysym) << "kVK " << c.macKeyCode;
}

TEST(LinuxKeyCodes, CodesWithoutAKeyHaveNoKeysym) {
  for (std::uint32_t code : {10u, 52u, 55u, 56u, 58u, 59u, 63u, 127u, 128u, 4096u})
    EXPECT_EQ(keysymForMacKeyCode(code), std::nullopt) << "kVK " << code;
}

TEST(LinuxKeyCodes, CarbonModifiersBecomeXModifierBits) {
  const ModifierMasks masks{Mod1Mask, Mod4Mask};
  const struct {
    std::uint32_t carbon;
    unsigned x;
  } cases[] = {
      {0, 0},
      {512, ShiftMask},
      {4096, ControlMask},
      {2048, Mod1Mask},
      {256, Mod4Mask},
      {512 | 4096 | 2048 | 256, ShiftMask | ControlMask | Mod1Mask | Mod4Mask},
      {2048 | 1 | 128 | 1024 | 8192 | 65536, Mod1Mask},  // other Carbon bits are ignored
  };
  for (const auto& c : cases) EXPECT_EQ(xModifiersForCarbon(c.carbon, masks), c.x) << c.carbon;
}

TEST(LinuxKeyCodes, ModifierBitsComeFromTheKeymapNotFromFixedValues) {
  EXPECT_EQ(xModifiersForCarbon(2048 | 256, {Mod3Mask, Mod5Mask}), Mod3Mask | Mod5Mask);
  EXPECT_EQ(xModifiersForCarbon(2048, {0, Mod4Mask}), std::nullopt);  // no Alt key mapped
  EXPECT_EQ(xModifiersForCarbon(256, {Mod1Mask, 0}), std::nullopt);   // no Super key mapped
  EXPECT_EQ(xModifiersForCarbon(512, {0, 0}), ShiftMask);
}

}  // namespace
