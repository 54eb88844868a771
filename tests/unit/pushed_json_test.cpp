#include <gtest/gtest.h>

#include <algorithm>

#include "controller_fixture.h"

namespace {

// Texts whose non-ASCII characters the helper rewrites as \u escapes
// before handing them to the page.
std::vector<std::string> trickyTexts() {
  std::vector<std::string> texts{
      R"({"a":"\u00e9 already \" escaped \\ \/ \n"})",
      R"(["😀", "𝄞 clef", "\ud83d\ude00"])",
      "\"line\u2028separator\u2029paragraph\"",
      R"({"nul":"\u0000","ctl":"\u001f"})",
      R"({"ru":"Привет","ja":"こんにちは","ar":"مرحبا","he":"שלום","mix":"aé中😀z"})",
      R"({"ключ":"значение","鍵":["値"]})",
      "\"\u0080\u07ff\u0800\uffff\U00010000\U0010ffff\ue000\"",
      "\"😀😀é中\"",
      " \n\t{\"pad\": \"ü\"} \n",
      "\"é\"",
      "12",
      "true",
      R"({"plain":"ascii only"})",
  };
  // A non-ASCII character at every position around the 8-byte words in
  // which ASCII runs are copied, and at the very end.
  for (std::string character : {"é", "中", "😀"}) {
    for (std::size_t run = 0; run <= 17; ++run) {
      texts.push_back("\"" + std::string(run, 'a') + character + std::string(17 - run, 'b') + "\"");
    }
    texts.push_back("\"" + std::string(40, 'x') + character + "\"");
  }
  return texts;
}

// The argument of the script, the page's value of it.
nlohmann::json argumentOf(const std::string& script, const std::string& prefix) {
  EXPECT_TRUE(script.starts_with(prefix) && script.ends_with(")")) << script;
  return nlohmann::json::parse(script.substr(prefix.size(), script.size() - prefix.size() - 1));
}

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class PushedJsonTest : public ControllerTest, public testing::WithParamInterface<std::string> {};

TEST_P(PushedJsonTest, SoundDataReachesThePageAsTheSameValueInAscii) {
  writeFileWhole(dataFile("sounds.json"), GetParam(), 1'600'000'000.0);
  startLoaded();
  const auto& scripts = fake.webView().scripts;
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_TRUE(isAscii(scripts[0])) << scripts[0];
  EXPECT_EQ(argumentOf(scripts[0], "Tallo.setData("), nlohmann::json::parse(GetParam()));
}

TEST_P(PushedJsonTest, OnlineStateReachesThePageAsTheSameValueInAscii) {
  writeFileWhole(dataFile("online.json"), GetParam(), 1'600'000'000.0);
  startLoaded();
  controller->tick();
  auto scripts = scriptsSinceMark();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_TRUE(isAscii(scripts[0])) << scripts[0];
  EXPECT_EQ(argumentOf(scripts[0], "Tallo.setOnline && Tallo.setOnline("),
            nlohmann::json::parse(GetParam()));
}

// Numbered: the texts themselves make unreadable test names.
INSTANTIATE_TEST_SUITE_P(Texts, PushedJsonTest, testing::ValuesIn(trickyTexts()),
                         [](const auto& info) { return "text" + std::to_string(info.index); });

class PushedJsonSpellingTest : public ControllerTest {};

TEST_F(PushedJsonSpellingTest, AstralCharactersBecomeSurrogatePairsAndAsciiStaysAsItIs) {
  writeFileWhole(dataFile("sounds.json"), "{\"a\" : \"é😀\\u00e9\"}\n", 1'600'000'000.0);
  startLoaded();
  EXPECT_EQ(
      fake.webView().scripts,
      std::vector<std::string>{"Tallo.setData({\"a\" : \"\\u00e9\\ud83d\\ude00\\u00e9\"}\n)"});
}

}  // namespace
