#pragma once

// The hot key arrives as a macOS virtual key code and a Carbon modifier mask.
// These translate both into X11 terms.

#include <cstdint>
#include <optional>

namespace platform::linux_key_codes {

// The keysym on that key of a US-ANSI keyboard; nothing for a code without one.
std::optional<unsigned long> keysymForMacKeyCode(std::uint32_t keyCode);

// Which X modifier bits (Mod1..Mod5) the Alt and Super keys are mapped to.
struct ModifierMasks {
  unsigned alt = 0;
  unsigned super = 0;
};

// Carbon's shift, control, option and command bits as X modifier bits; other
// bits are ignored. Nothing when a wanted modifier has no key mapped to it.
std::optional<unsigned> xModifiersForCarbon(std::uint32_t carbonModifiers, ModifierMasks masks);

}  // namespace platform::linux_key_codes
