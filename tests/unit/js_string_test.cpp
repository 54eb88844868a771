#include "bridge/js_string.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

struct LiteralCase {
  std::string text;
  std::string literal;
};

void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.literal; }

class JsStringTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(JsStringTest, QuotesAndEscapesOnlyWhatItMust) {
  EXPECT_EQ(jsString(GetParam().text), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsStringTest,
    testing::Values(LiteralCase{"", R"("")"}, LiteralCase{"Couldn't add", R"("Couldn't add")"},
                    LiteralCase{"a\"b", R"("a\"b")"}, LiteralCase{"a\\b", R"("a\\b")"},
                    LiteralCase{"a\nb\r\t", R"("a\nb\r\t")"},
                    LiteralCase{std::string("\0", 1), R"("\u0000")"},
                    LiteralCase{"\x1f", R"("\u001f")"}, LiteralCase{"é 中 😀", "\"é 中 😀\""},
                    LiteralCase{"\xff", R"("")"}, LiteralCase{"ok\xc3", R"("")"}));

TEST(JsStringTest, EveryLiteralReadsBackAsItsText) {
  for (std::string text : {"</script>", "\u2028\u2029", "\\u0041", "${x}`", "a/b"}) {
    EXPECT_EQ(nlohmann::json::parse(jsString(text)), text) << text;
  }
}

}  // namespace
