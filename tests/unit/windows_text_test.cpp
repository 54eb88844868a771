#include "text/windows_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Spelling {
  const char* utf8;
  const wchar_t* wide;
};

// ASCII, Latin, CJK, a character outside the BMP (a surrogate pair), none.
constexpr Spelling kSpellings[] = {
    {"C:\\Users\\ann\\cmd.json", L"C:\\Users\\ann\\cmd.json"},
    {"Kl\xC3\xA4nge", L"Kl\u00E4nge"},
    {"\xE9\x9F\xB3", L"\u97F3"},
    {"\xF0\x9F\x8E\xB5", L"\U0001F3B5"},
    {"", L""},
};

TEST(WindowsTextTest, ValidTextIsTheSameBothWays) {
  for (const Spelling& spelling : kSpellings) {
    SCOPED_TRACE(spelling.utf8);
    EXPECT_EQ(text::toWide(spelling.utf8), spelling.wide);
    EXPECT_EQ(text::widePath(spelling.utf8), spelling.wide);
    EXPECT_EQ(text::toUtf8(spelling.wide), spelling.utf8);
  }
}

// A stray continuation byte, a sequence cut short, an overlong "/", an
// encoded surrogate, a byte UTF-8 never uses.
constexpr const char* kInvalidUtf8[] = {"a\x80z", "a\xE9\x9Fz", "a\xC0\xAFz", "a\xED\xA0\x80z",
                                        "a\xFFz"};

TEST(WindowsTextTest, InvalidUtf8IsNoPathAndOtherwiseReplaced) {
  for (const char* invalid : kInvalidUtf8) {
    SCOPED_TRACE(testing::PrintToString(invalid));
    EXPECT_EQ(text::widePath(invalid), std::nullopt);
    std::wstring replaced = text::toWide(invalid);
    ASSERT_GE(replaced.size(), 3u);
    EXPECT_EQ(replaced.front(), L'a');
    EXPECT_EQ(replaced.back(), L'z');
    EXPECT_EQ(replaced.find_first_not_of(L'\uFFFD', 1), replaced.size() - 1);
  }
}

TEST(WindowsTextTest, ALoneSurrogateBecomesTheReplacementCharacter) {
  const wchar_t loneHigh[] = {L'a', wchar_t(0xD83C), L'z', 0};
  const wchar_t loneLow[] = {L'a', wchar_t(0xDFB5), L'z', 0};
  EXPECT_EQ(text::toUtf8(loneHigh), "a\xEF\xBF\xBDz");
  EXPECT_EQ(text::toUtf8(loneLow), "a\xEF\xBF\xBDz");
}

}  // namespace
