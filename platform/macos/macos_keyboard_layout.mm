#include "platform/macos/macos_keyboard_layout.h"

#import <Carbon/Carbon.h>

namespace platform::macos_keyboard_layout {

namespace {

// The layout's 'uchr' data belongs to `source`, which must outlive its use.
unichar characterOn(TISInputSourceRef source, unsigned short keyCode) {
  auto layout =
      static_cast<CFDataRef>(TISGetInputSourceProperty(source, kTISPropertyUnicodeKeyLayoutData));
  if (layout == nullptr) return 0;
  UniChar characters[4];
  UniCharCount length = 0;
  UInt32 deadKeyState = 0;
  // No modifier and no dead-key state: the key's own character, which
  // key equivalents are matched by.
  OSStatus status =
      UCKeyTranslate(reinterpret_cast<const UCKeyboardLayout*>(CFDataGetBytePtr(layout)), keyCode,
                     kUCKeyActionDown, 0, LMGetKbdType(), kUCKeyTranslateNoDeadKeysMask,
                     &deadKeyState, 4, &length, characters);
  return status == noErr && length == 1 ? characters[0] : 0;
}

}  // namespace

unichar asciiCapableCharacter(unsigned short keyCode) {
  TISInputSourceRef source = TISCopyCurrentASCIICapableKeyboardLayoutInputSource();
  if (source == nullptr) return 0;
  unichar character = characterOn(source, keyCode);
  CFRelease(source);
  return character;
}

}  // namespace platform::macos_keyboard_layout
