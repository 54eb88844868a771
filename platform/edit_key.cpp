#include "platform/edit_key.h"

namespace {

bool isAscii(char32_t character) { return character > 0 && character < 0x80; }

// The ASCII character, lower case, that names the key; 0 when there is none.
char32_t keyCharacter(char32_t typed, char32_t asciiLayoutKey) {
  char32_t key = isAscii(typed) ? typed : asciiLayoutKey;
  if (!isAscii(key)) return 0;
  return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

std::optional<EditAction> commandAction(char32_t key) {
  switch (key) {
    case 'c':
      return EditAction::copy;
    case 'v':
      return EditAction::paste;
    case 'x':
      return EditAction::cut;
    case 'a':
      return EditAction::selectAll;
    case 'z':
      return EditAction::undo;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<EditAction> editActionFor(char32_t typed, char32_t asciiLayoutKey,
                                        EditKeyModifiers modifiers) {
  if (!modifiers.command || modifiers.option || modifiers.control) return std::nullopt;
  char32_t key = keyCharacter(typed, asciiLayoutKey);
  if (modifiers.shift) return key == 'z' ? std::optional(EditAction::redo) : std::nullopt;
  return commandAction(key);
}
