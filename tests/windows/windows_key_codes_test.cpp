/*
 * Checks the two translations behind a hot key: a Mac key code to a PC key, and a Carbon modifier
 * mask to RegisterHotKey's MOD_ flags. Both are driven by tables of named cases, and a last test
 * puts the two together for the default hot key.
 */
#include "platform/windows/windows_key_codes.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using platform::windows::hotKeyModifiersForCarbon;
using platform::windows::PcKey;
using platform::windows::pcKeyForMacKeyCode;

// In the expected PcKey the scan code comes first and the virtual key second, and each case sets
// just one of them. Two codes may share a key: Return and KeypadEnter both give VK_RETURN.
struct KeyCase {
  const char* name;
  std::uint32_t macKeyCode;
  // Empty when the code must give no key, as for an unused code or one beyond the table.
  std::optional<PcKey> pcKey;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WindowsKeyCodesTest : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowsKeyCodesTest, MacKeyCodeNamesTheKeyAtTheSamePlace) {
  EXPECT_EQ(pcKeyForMacKeyCode(GetParam().macKeyCode), GetParam().pcKey);
}

// Letters, digits and punctuation by scan code (the layout names them);
// the rest by the virtual key they have everywhere.
const KeyCase kKeys[] = {
    {"A", 0x00, PcKey{0x1E, 0}},
    {"Z", 0x06, PcKey{0x2C, 0}},
    {"Q", 0x0C, PcKey{0x10, 0}},
    {"Y", 0x10, PcKey{0x15, 0}},
    {"One", 0x12, PcKey{0x02, 0}},
    {"Zero", 0x1D, PcKey{0x0B, 0}},
    {"Minus", 0x1B, PcKey{0x0C, 0}},
    {"Semicolon", 0x29, PcKey{0x27, 0}},
    {"Backslash", 0x2A, PcKey{0x2B, 0}},
    {"Slash", 0x2C, PcKey{0x35, 0}},
    {"Grave", 0x32, PcKey{0x29, 0}},
    {"Space", 0x31, PcKey{0, VK_SPACE}},
    {"Return", 0x24, PcKey{0, VK_RETURN}},
    {"Tab", 0x30, PcKey{0, VK_TAB}},
    {"Escape", 0x35, PcKey{0, VK_ESCAPE}},
    {"Delete", 0x33, PcKey{0, VK_BACK}},
    {"ForwardDelete", 0x75, PcKey{0, VK_DELETE}},
    {"HelpIsInsert", 0x72, PcKey{0, VK_INSERT}},
    {"F1", 0x7A, PcKey{0, VK_F1}},
    {"F12", 0x6F, PcKey{0, VK_F12}},
    {"F16", 0x6A, PcKey{0, VK_F16}},
    {"LeftArrow", 0x7B, PcKey{0, VK_LEFT}},
    {"UpArrow", 0x7E, PcKey{0, VK_UP}},
    {"PageDown", 0x79, PcKey{0, VK_NEXT}},
    {"Keypad0", 0x52, PcKey{0, VK_NUMPAD0}},
    {"Keypad9", 0x5C, PcKey{0, VK_NUMPAD9}},
    {"KeypadEnter", 0x4C, PcKey{0, VK_RETURN}},
    {"KeypadEqualsHasNoPcKey", 0x51, std::nullopt},
    {"UnusedCode", 0x0A, std::nullopt},
    {"CapsLock", 0x39, std::nullopt},
    {"OutOfRange", 0x1000, std::nullopt},
};

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, WindowsKeyCodesTest, testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModifierCase {
  const char* name;
  std::uint32_t carbon;
  unsigned windows;
};

void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.name; }

class WindowsModifiersTest : public testing::TestWithParam<ModifierCase> {};

TEST_P(WindowsModifiersTest, CarbonModifiersBecomeHotKeyModifiers) {
  EXPECT_EQ(hotKeyModifiersForCarbon(GetParam().carbon), GetParam().windows);
}

// Each Carbon bit maps on its own: 0x1B00 is 0x1000 + 0x0800 + 0x0200 + 0x0100, hence all four
// flags. Bits without a counterpart are dropped and do not spoil the rest: 0x0400 and 0x0080
// vanish, and 0x0800 still gives MOD_ALT.
const ModifierCase kModifiers[] = {
    {"None", 0, 0},
    {"OptionIsAlt", 0x0800, MOD_ALT},
    {"ControlIsControl", 0x1000, MOD_CONTROL},
    {"ShiftIsShift", 0x0200, MOD_SHIFT},
    {"CommandIsWindows", 0x0100, MOD_WIN},
    {"All", 0x1B00, MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN},
    {"CapsLockAndMouseButtonIgnored", 0x0400 | 0x0080 | 0x0800, MOD_ALT},
};

INSTANTIATE_TEST_SUITE_P(Modifiers, WindowsModifiersTest, testing::ValuesIn(kModifiers),
                         [](const auto& info) { return std::string(info.param.name); });

// Under any layout the default hot key, option-space, is Alt+Space.
TEST(WindowsHotKeyDefaultTest, OptionSpaceIsAltSpace) {
  // The same values as in the tables, in decimal: 49 is 0x31, the Space row, and 2048 is 0x0800.
  EXPECT_EQ(pcKeyForMacKeyCode(49), (PcKey{0, VK_SPACE}));
  EXPECT_EQ(hotKeyModifiersForCarbon(2048), unsigned(MOD_ALT));
}

}  // namespace
