#pragma once

// The hot key arrives as a macOS virtual key code and a Carbon modifier mask.
// These translate both into Windows terms.

#include <cstdint>
#include <optional>

namespace platform::windows {

// Where a macOS key is on a PC keyboard. A key whose symbol the keyboard
// layout decides (letters, digits, punctuation) is named by its scan code,
// for the layout to turn into a virtual key; the others by the virtual key
// they have on every layout.
struct PcKey {
  std::uint16_t scanCode = 0;   // set 1; 0 when the virtual key is fixed
  std::uint8_t virtualKey = 0;  // 0: the layout decides
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

// Nothing for a code with no key on a PC keyboard.
std::optional<PcKey> pcKeyForMacKeyCode(std::uint32_t keyCode);

// Carbon's shift, control, option and command bits as RegisterHotKey's
// MOD_SHIFT, MOD_CONTROL, MOD_ALT and MOD_WIN; other bits are ignored.
unsigned hotKeyModifiersForCarbon(std::uint32_t carbonModifiers);

}  // namespace platform::windows
