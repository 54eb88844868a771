#include "platform/edit_key.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr EditKeyModifiers kCommand{.command = true};
constexpr EditKeyModifiers kShiftCommand{.command = true, .shift = true};

struct KeyCase {
  const char* what;
  char32_t typed;
  char32_t asciiLayoutKey;
  EditKeyModifiers modifiers;
  std::optional<EditAction> action;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class EditKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(EditKeyTest, ChoosesTheActionAsAppKitMenusDo) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(editActionFor(c.typed, c.asciiLayoutKey, c.modifiers), c.action);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    testing::Values(
        KeyCase{"Cmd-C copies", 'c', 'c', kCommand, EditAction::copy},
        KeyCase{"Cmd-V pastes", 'v', 'v', kCommand, EditAction::paste},
        KeyCase{"Cmd-X cuts", 'x', 'x', kCommand, EditAction::cut},
        KeyCase{"Cmd-A selects all", 'a', 'a', kCommand, EditAction::selectAll},
        KeyCase{"Cmd-Z undoes", 'z', 'z', kCommand, EditAction::undo},
        KeyCase{"Shift-Cmd-Z redoes", 'Z', 'z', kShiftCommand, EditAction::redo},
        KeyCase{"Caps Lock's capital matches", 'C', 'c', kCommand, EditAction::copy},
        // Non-Latin layouts: the key's character on the ASCII-capable layout.
        KeyCase{"Russian es copies", U'\u0441', 'c', kCommand, EditAction::copy},
        KeyCase{"Russian em pastes", U'\u043c', 'v', kCommand, EditAction::paste},
        KeyCase{"Greek psi copies", U'\u03c8', 'c', kCommand, EditAction::copy},
        KeyCase{"Hebrew bet copies", U'\u05d1', 'c', kCommand, EditAction::copy},
        KeyCase{"Russian capital ya redoes", U'\u042f', 'z', kShiftCommand, EditAction::redo},
        KeyCase{"a dead key on its own layout", 0, 'x', kCommand, EditAction::cut},
        // An ASCII character wins over the key's place: Dvorak's J is not copy,
        // and German's Z (where QWERTY has Y) undoes.
        KeyCase{"Dvorak's J on QWERTY's C key", 'j', 'c', kCommand, std::nullopt},
        KeyCase{"German Z on QWERTY's Y key", 'z', 'y', kCommand, EditAction::undo},
        KeyCase{"no ASCII character anywhere", U'\u0441', 0, kCommand, std::nullopt},
        KeyCase{"another letter", 'q', 'q', kCommand, std::nullopt},
        // Other modifiers make other shortcuts.
        KeyCase{"no Command", 'c', 'c', {}, std::nullopt},
        KeyCase{"Shift-Cmd-C", 'C', 'c', kShiftCommand, std::nullopt},
        KeyCase{"Option-Cmd-C", 'c', 'c', {.command = true, .option = true}, std::nullopt},
        KeyCase{"Control-Cmd-V", 'v', 'v', {.command = true, .control = true}, std::nullopt},
        KeyCase{"Option-Shift-Cmd-Z", 'Z', 'z', {true, true, true, false}, std::nullopt}));

}  // namespace
