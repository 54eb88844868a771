#pragma once

// Which character a key types on the keyboard layouts the user has chosen.

#import <Foundation/Foundation.h>

namespace platform::macos_keyboard_layout {

// The character that the key `keyCode` types without modifiers on the
// current ASCII-capable layout, the one AppKit's menus match Command keys
// against when the layout in use types no ASCII (Russian, Greek, Hebrew);
// 0 when that key types no single character there.
unichar asciiCapableCharacter(unsigned short keyCode);

}  // namespace platform::macos_keyboard_layout
