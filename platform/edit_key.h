#pragma once

#include <optional>

// The standard Edit actions that the panel's Command keys perform, as an
// application's Edit menu would.
enum class EditAction { copy, paste, cut, selectAll, undo, redo };

// The modifier keys held with a key. Caps Lock and the keypad do not count.
struct EditKeyModifiers {
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;
};

// The Edit action of a key-down, matched as AppKit's menus match key
// equivalents: by `typed`, the character the key types without modifiers,
// when it is ASCII; else by `asciiLayoutKey`, the character the same key
// types on the current ASCII-capable layout, so that Cmd-C still copies on
// a Russian, Greek or Hebrew layout. 0 stands for no character; letters
// match in either case. Command with C, V, X, A or Z; Shift-Command-Z redoes.
std::optional<EditAction> editActionFor(char32_t typed, char32_t asciiLayoutKey,
                                        EditKeyModifiers modifiers);
