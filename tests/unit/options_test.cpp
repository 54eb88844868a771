#include "app/options.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
  std::vector<std::string> args;  // after the program path
  Settings expected;
};

Settings defaults() {
  Settings settings;
  settings.extDir = "/cwd";
  settings.dataDir = "/tmp/user";
  return settings;
}

Settings with(void (*change)(Settings&)) {
  Settings settings = defaults();
  change(settings);
  return settings;
}

const OptionsCase kCases[] = {
    {{}, defaults()},
    {{"--key"}, defaults()},
    {{"--key", "abc"}, defaults()},
    {{"--key", "4294967296"}, defaults()},
    {{"--key", "-1"}, defaults()},
    {{"--key", "5 0"}, defaults()},
    {{"--key", ""}, defaults()},
    {{"--key", "0x31"}, defaults()},
    {{"--key", "+"}, defaults()},
    {{"--key", "+-5"}, defaults()},
    {{"--key", "+50"}, with([](Settings& s) { s.keyCode = 50; })},
    {{"--key", "-0"}, with([](Settings& s) { s.keyCode = 0; })},
    {{"--key", "0"}, with([](Settings& s) { s.keyCode = 0; })},
    {{"--key", "007"}, with([](Settings& s) { s.keyCode = 7; })},
    {{"--key", "4294967295"}, with([](Settings& s) { s.keyCode = 4294967295u; })},
    {{"--key", "10", "--key", "20"}, with([](Settings& s) { s.keyCode = 10; })},
    {{"--mods", "0"}, with([](Settings& s) { s.keyMods = 0; })},
    {{"--mods", "768"}, with([](Settings& s) { s.keyMods = 768; })},
    {{"--parent", "-1"}, with([](Settings& s) { s.parentPid = -1; })},
    {{"--parent", "2147483648"}, defaults()},
    {{"--parent", "2147483647"}, with([](Settings& s) { s.parentPid = 2147483647; })},
    {{"--parent", "-2147483648"}, with([](Settings& s) { s.parentPid = -2147483648; })},
    {{"--parent", "-2147483649"}, defaults()},
    {{"--parent", "99999999999999999999999"}, defaults()},
    {{"--parent", "1234"}, with([](Settings& s) { s.parentPid = 1234; })},
    {{"--ext", "--data", "/x"}, with([](Settings& s) {
       s.extDir = "--data";
       s.dataDir = "/x";
     })},
    {{"--ext", ""}, with([](Settings& s) { s.extDir = ""; })},
    {{"--data", "~/x"}, with([](Settings& s) { s.dataDir = "~/x"; })},
    {{"--ext=/x"}, defaults()},
    {{"--test"}, with([](Settings& s) {
       s.testMode = true;
       s.anyApp = true;
     })},
    {{"--ext", "--test"}, with([](Settings& s) {
       s.extDir = "--test";
       s.testMode = true;
       s.anyApp = true;
     })},
    {{"--TEST", "-test"}, defaults()},
    {{"--any-app"}, with([](Settings& s) { s.anyApp = true; })},
    {{"--any-app", "--test"}, with([](Settings& s) {
       s.testMode = true;
       s.anyApp = true;
     })},
    {{"--any-app=1", "--anyapp", "--any_app"}, defaults()},
    {{"--preload"}, with([](Settings& s) { s.preload = true; })},
    {{"--data", "--preload"}, with([](Settings& s) {
       s.dataDir = "--preload";
       s.preload = true;
     })},
    {{"--preload=1", "-preload", "--Preload"}, defaults()},
};

void PrintTo(const OptionsCase& options, std::ostream* out) {
  for (const auto& arg : options.args) *out << '"' << arg << "\" ";
}

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, ReadsSettingsOrFallsBackToDefaults) {
  std::vector<std::string> args{"/usr/bin/tallo-helper"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  Settings settings = readSettings(args, {[] { return "/cwd"; }, [] { return "/tmp/user"; }});
  const Settings& expected = GetParam().expected;
  EXPECT_EQ(settings.extDir, expected.extDir);
  EXPECT_EQ(settings.dataDir, expected.dataDir);
  EXPECT_EQ(settings.keyCode, expected.keyCode);
  EXPECT_EQ(settings.keyMods, expected.keyMods);
  EXPECT_EQ(settings.parentPid, expected.parentPid);
  EXPECT_EQ(settings.testMode, expected.testMode);
  EXPECT_EQ(settings.anyApp, expected.anyApp);
  EXPECT_EQ(settings.preload, expected.preload);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, OptionsTest, testing::ValuesIn(kCases));

TEST(OptionsTest, DefaultDirectoriesAreAskedForOnlyWhenNeeded) {
  int asked = 0;
  auto count = [&] {
    ++asked;
    return std::string("unused");
  };
  readSettings({"helper", "--ext", "/e", "--data", "/d"}, {count, count});
  EXPECT_EQ(asked, 0);
}

TEST(OptionsTest, ArgSearchesTheProgramPathToo) {
  EXPECT_EQ(arg({"--key", "12"}, "--key"), "12");
  EXPECT_EQ(arg({"helper", "--key"}, "--key"), std::nullopt);
}

}  // namespace
