#include "bridge/json_text.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

struct CheckCase {
  std::string name;
  std::string text;
  JsonTextCheck expected;
};

std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

const CheckCase kCases[] = {
    {"object", R"({"a":[1,2,{"b":null}]})", JsonTextCheck::valid},
    {"scalar with white space", " \n true \t", JsonTextCheck::valid},
    {"integer beyond 64 bits", "[123456789012345678901234567890]", JsonTextCheck::valid},
    // Both parsers refuse a number that no double can hold.
    {"number beyond double range", R"({"big":1e400})", JsonTextCheck::notJson},
    {"deeper than the fast parser goes", nested(5000), JsonTextCheck::valid},
    {"leading zero", "[01]", JsonTextCheck::notJson},
    {"bad number deep inside", nested(2000).replace(2000, 1, "1.e"), JsonTextCheck::notJson},
    {"unclosed nesting", std::string(3000, '['), JsonTextCheck::notJson},
    {"big number then a NUL and garbage", std::string("[1e400]\0junk", 12), JsonTextCheck::notJson},
    {"trailing garbage", "[1] x", JsonTextCheck::notJson},
    {"empty", "", JsonTextCheck::notJson},
    {"only a line break", "\n", JsonTextCheck::notJson},
    {"lone surrogate escape", R"(["\ud800"])", JsonTextCheck::notJson},
    {"not UTF-8", "[\"\xff\"]", JsonTextCheck::notUtf8},
};

void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.name; }

class JsonTextCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(JsonTextCheckTest, TellsOneJsonValueFromAnythingElse) {
  ScratchDir dir;
  writeFileWhole(dir.file("data.json"), GetParam().text);
  JsonFileScript script;
  EXPECT_EQ(script.load(DataDir(utf8(dir.path())), "data.json"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonTextCheckTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) c = std::isalnum(c) ? c : '_';
  return name;
});

}  // namespace
