#include "files/files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

// A device that never runs dry when read: its bytes would fill memory.
#ifdef _WIN32
const char* const kEndlessDevice = "NUL";
#else
const char* const kEndlessDevice = "/dev/zero";
#endif

struct ReadRuleCase {
  const char* name;
  // Puts something at the path, or leaves it free; gives the path to read.
  std::function<std::string(const ScratchDir&)> make;
  bool read;
};

void PrintTo(const ReadRuleCase& c, std::ostream* os) { *os << c.name; }

class ReadWholeTest : public testing::TestWithParam<ReadRuleCase> {};

TEST_P(ReadWholeTest, ReadsARegularFileAlone) {
  ScratchDir dir;
  std::string bytes;
  EXPECT_EQ(files::readWhole(GetParam().make(dir), bytes, 8), GetParam().read);
}

const ReadRuleCase kReadRuleCases[] = {
    {"RegularFile",
     [](const ScratchDir& dir) {
       writeFileWhole(dir.file("a.json"), "{}");
       return utf8(dir.file("a.json"));
     },
     true},
    {"EmptyFile",
     [](const ScratchDir& dir) {
       writeFileWhole(dir.file("a.json"), "");
       return utf8(dir.file("a.json"));
     },
     true},
    {"Missing", [](const ScratchDir& dir) { return utf8(dir.file("a.json")); }, false},
    {"Directory",
     [](const ScratchDir& dir) {
       std::filesystem::create_directory(dir.file("a.json"));
       return utf8(dir.file("a.json"));
     },
     false},
    {"EndlessDevice", [](const ScratchDir&) { return std::string(kEndlessDevice); }, false},
#ifndef _WIN32
    // Opened without waiting for a writer, then refused.
    {"FifoWithoutWriter",
     [](const ScratchDir& dir) {
       if (::mkfifo(dir.file("a.json").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
       return utf8(dir.file("a.json"));
     },
     false},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, ReadWholeTest, testing::ValuesIn(kReadRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadWholeTest, KeepsTheSlackAllocatedPastTheEnd) {
  ScratchDir dir;
  writeFileWhole(dir.file("a.json"), "12345");
  std::string bytes;
  ASSERT_TRUE(files::readWhole(utf8(dir.file("a.json")), bytes, 64));
  EXPECT_EQ(bytes, "12345");
  EXPECT_GE(bytes.capacity(), bytes.size() + 64);
}

TEST(WriteNewTest, RefusesADirectoryAndAMissingFolder) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("a.json"));
  EXPECT_FALSE(files::writeNew(utf8(dir.file("a.json")), "{}"));
  EXPECT_FALSE(files::writeNew(utf8(dir.file("gone/a.json")), "{}"));
  EXPECT_FALSE(fileExists(dir.file("gone")));
}

// Making a symbolic link needs a privilege on Windows that a test cannot
// count on; where the system refuses, there is no link to plant.
bool makeLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return !error;
}

TEST(WriteNewTest, RefusesALinkAtThePathAndLeavesItsTargetAlone) {
  ScratchDir dir;
  writeFileWhole(dir.file("victim"), "untouched");
  if (!makeLink(dir.file("victim"), dir.file("a.json"))) {
    GTEST_SKIP() << "this system lets the test make no symbolic link";
  }
  EXPECT_FALSE(files::writeNew(utf8(dir.file("a.json")), "{}"));
  EXPECT_EQ(readTextFile(dir.file("victim")), "untouched");
}

TEST(ReplaceFileTest, PutsTheSourceInTheTargetsPlace) {
  ScratchDir dir;
  writeFileWhole(dir.file("a.json"), "old");
  writeFileWhole(dir.file("a.json.tmp"), "new");
  EXPECT_TRUE(files::replaceFile(utf8(dir.file("a.json.tmp")), utf8(dir.file("a.json"))));
  EXPECT_EQ(readTextFile(dir.file("a.json")), "new");
  EXPECT_FALSE(fileExists(dir.file("a.json.tmp")));
}

TEST(ReplaceFileTest, MissingSourceLeavesTheTargetAsItWas) {
  ScratchDir dir;
  writeFileWhole(dir.file("a.json"), "old");
  EXPECT_FALSE(files::replaceFile(utf8(dir.file("a.json.tmp")), utf8(dir.file("a.json"))));
  EXPECT_EQ(readTextFile(dir.file("a.json")), "old");
}

// Paths cross the layer as UTF-8 on every system, so a user's folder named
// in any script works: the name on disk is the one meant, not its bytes
// read in some code page.
TEST(Utf8PathTest, EveryOperationFindsTheSameFileByItsName) {
  ScratchDir dir;
  const std::u8string name = u8"Klänge-音-\U0001F3B5.json";
  const std::filesystem::path onDisk = dir.path() / name;
  const std::string path = utf8(onDisk);

  ASSERT_TRUE(files::writeNew(path + ".tmp", "{\"a\":1}"));
  ASSERT_TRUE(files::replaceFile(path + ".tmp", path));
  EXPECT_EQ(readTextFile(onDisk), "{\"a\":1}");
  std::string bytes;
  EXPECT_TRUE(files::readWhole(path, bytes, 0));
  EXPECT_EQ(bytes, "{\"a\":1}");
  setModificationTime(onDisk, 1'600'000'000.5);
  EXPECT_EQ(files::modificationTime(path), 1'600'000'000.5);
  EXPECT_TRUE(files::removeFile(path));
  EXPECT_FALSE(fileExists(onDisk));
}

TEST(ModificationTimeTest, NothingThereIsExactlyZero) {
  ScratchDir dir;
  EXPECT_EQ(files::modificationTime(utf8(dir.file("a.json"))), 0.0);
}

}  // namespace
