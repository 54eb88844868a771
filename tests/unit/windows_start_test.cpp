#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start.h"

namespace {

TEST(Utf8ArgumentsTest, SpellsEveryCharacterOfTheWideCommandLine) {
  std::wstring program = L"tallo-helper.exe";
  std::wstring flag = L"--data-dir";
  std::wstring folder = L"C:\\Users\\Zoë\\音\\\U0001F3B5";
  std::wstring empty;
  wchar_t* argv[] = {program.data(), flag.data(), folder.data(), empty.data()};
  EXPECT_EQ(
      utf8Arguments(4, argv),
      (std::vector<std::string>{"tallo-helper.exe", "--data-dir",
                                "C:\\Users\\Zo\xC3\xAB\\\xE9\x9F\xB3\\\xF0\x9F\x8E\xB5", ""}));
}

}  // namespace
