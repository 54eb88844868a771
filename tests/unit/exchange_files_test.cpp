#include "exchange/exchange_files.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct PathCase {
  std::string directory;
  std::string expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.directory; }

class DataPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(DataPathTest, JoinsWithExactlyOneSlash) {
  EXPECT_EQ(DataDir(GetParam().directory).dataPath("cmd.json"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Directories, DataPathTest,
                         testing::Values(PathCase{"/data", "/data/cmd.json"},
                                         PathCase{"/data/", "/data/cmd.json"},
                                         PathCase{"/", "/cmd.json"},
                                         PathCase{"relative", "relative/cmd.json"},
                                         PathCase{"", "cmd.json"}));

TEST(WriteAtomicTest, WritesCompactJsonAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  DataDir(utf8(dir.path())).writeAtomic("cmd.json", {{"seq", 5}, {"cmd", "fav"}, {"on", true}});
  ASSERT_TRUE(fileExists(dir.file("cmd.json")));
  const std::string written = readTextFile(dir.file("cmd.json"));
  EXPECT_EQ(nlohmann::json::parse(written),
            (nlohmann::json{{"seq", 5}, {"cmd", "fav"}, {"on", true}}));
  EXPECT_EQ(written.find_first_of(" \n\t"), std::string::npos) << written;
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"cmd.json"});
}

TEST(WriteAtomicTest, ShortTextOverLongerTextLeavesNoTail) {
  ScratchDir dir;
  writeFileWhole(dir.file("search.json"),
                 R"({"rid":1,"q":"a very long query text","srcs":["x","y"]})");
  DataDir(utf8(dir.path())).writeAtomic("search.json", {{"q", ""}});
  EXPECT_EQ(readTextFile(dir.file("search.json")), R"({"q":""})");
}

TEST(WriteAtomicTest, TrailingSlashOnTheDirectoryWritesTheSameFile) {
  ScratchDir dir;
  DataDir(utf8(dir.path()) + "/").writeAtomic("helper.json", {{"pid", 1}});
  EXPECT_EQ(readTextFile(dir.file("helper.json")), R"({"pid":1})");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"helper.json"});
}

TEST(WriteAtomicTest, MissingDirectoryWritesNothingAndCreatesNothing) {
  ScratchDir dir;
  std::string missing = utf8(dir.file("gone"));
  DataDir(missing).writeAtomic("cmd.json", {{"seq", 1}});
  EXPECT_FALSE(fileExists(missing));
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(WriteAtomicTest, ValueThatCannotBeSerialisedLeavesTheFileAsItWas) {
  ScratchDir dir;
  writeFileWhole(dir.file("cmd.json"), "old");
  DataDir(utf8(dir.path())).writeAtomic("cmd.json", {{"id", "\xff\xfe not UTF-8"}});
  EXPECT_EQ(readTextFile(dir.file("cmd.json")), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"cmd.json"});
}

TEST(WriteAtomicTest, LinkPlantedAtTheTemporaryNameIsNotFollowed) {
  ScratchDir dir;
  ScratchDir elsewhere;
  writeFileWhole(elsewhere.file("victim"), "untouched");
  writeFileWhole(dir.file("cmd.json"), "old");
  std::error_code linkError;
  std::filesystem::create_symlink(elsewhere.file("victim"), dir.file("cmd.json.tmp"), linkError);
  if (linkError) {
    // Windows asks for a privilege that a test cannot count on.
    GTEST_SKIP() << "this system lets the test make no symbolic link";
  }

  DataDir(utf8(dir.path())).writeAtomic("cmd.json", {{"seq", 1}});

  EXPECT_EQ(readTextFile(elsewhere.file("victim")), "untouched");
  EXPECT_EQ(readTextFile(dir.file("cmd.json")), "old");
  EXPECT_FALSE(std::filesystem::is_regular_file(dir.file("cmd.json.tmp")));
}

#ifndef _WIN32
// Windows has no limit on a process's file size to stop a write half-way.
// Lowers the largest file this process may write, so that a write stops
// half-way as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
  }

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

TEST(WriteAtomicTest, WriteThatStopsHalfWayNeverReplacesTheFile) {
  ScratchDir dir;
  writeFileWhole(dir.file("search.json"), "old");
  {
    FileSizeLimit limit(16);
    DataDir(utf8(dir.path())).writeAtomic("search.json", {{"q", std::string(200, 'q')}});
  }
  EXPECT_EQ(readTextFile(dir.file("search.json")), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"search.json"});
}
#endif

struct ReadCase {
  const char* name;
  std::optional<std::string> content;  // nothing: no file at all
  std::optional<nlohmann::json> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadJsonTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadJsonTest, GivesOnlyAnObject) {
  ScratchDir dir;
  if (GetParam().content) writeFileWhole(dir.file("status.json"), *GetParam().content);
  EXPECT_EQ(DataDir(utf8(dir.path())).readJSON("status.json"), GetParam().expected);
}

const ReadCase kReadCases[] = {
    {"Missing", std::nullopt, std::nullopt},
    {"Empty", "", std::nullopt},
    {"OnlyWhiteSpace", " \n", std::nullopt},
    {"Array", "[1,2]", std::nullopt},
    {"Number", "42", std::nullopt},
    {"String", R"("text")", std::nullopt},
    {"Null", "null", std::nullopt},
    {"TruncatedObject", R"({"seq":42,"ok":fal)", std::nullopt},
    {"TrailingGarbage", R"({"seq":42} x)", std::nullopt},
    {"TwoObjects", R"({"a":1}{"b":2})", std::nullopt},
    {"NulAfterTheObject", std::string("{\"seq\":42}\0junk", 15), std::nullopt},
    {"NulInsideAString", std::string("{\"msg\":\"a\0b\"}", 13), std::nullopt},
    {"NotUtf8InsideAString", "{\"msg\":\"\xff\"}", std::nullopt},
    {"OneKey", R"({"seq":42})", nlohmann::json{{"seq", 42}}},
    {"WhiteSpaceAround", " \n{\"ok\":false}\n", nlohmann::json{{"ok", false}}},
    {"EmptyObject", "{}", nlohmann::json::object()},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadJsonTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadJsonTest, DirectoryAtTheNameGivesNothing) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("status.json"));
  EXPECT_EQ(DataDir(utf8(dir.path())).readJSON("status.json"), std::nullopt);
}

TEST(ReadJsonTest, DeeplyNestedObjectIsReadWithoutCrashing) {
  ScratchDir dir;
  constexpr int kDepth = 100'000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += R"({"a":)";
  text += "1" + std::string(kDepth, '}');
  writeFileWhole(dir.file("status.json"), text);
  auto value = DataDir(utf8(dir.path())).readJSON("status.json");
  ASSERT_TRUE(value);
  EXPECT_TRUE(value->contains("a"));
}

TEST(ReadIntoTest, GivesTheWholeFileByteForByte) {
  ScratchDir dir;
  std::string bytes(300'000, 'x');
  bytes[7] = '\0';
  bytes[150'000] = '\xff';
  writeFileWhole(dir.file("sounds.json"), bytes);
  std::string read;
  EXPECT_TRUE(DataDir(utf8(dir.path())).readInto("sounds.json", read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(DataDir(utf8(dir.path())).readInto("missing.json", read));
}

TEST(MtimeTest, MissingFileIsExactlyZero) {
  ScratchDir dir;
  EXPECT_EQ(DataDir(utf8(dir.path())).mtime("online.json"), 0.0);
  EXPECT_EQ(DataDir(utf8(dir.file("gone"))).mtime("online.json"), 0.0);
}

TEST(MtimeTest, JustWrittenFileIsStampedWithTheCurrentTime) {
  ScratchDir dir;
  writeFileWhole(dir.file("online.json"), "true");
  double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(DataDir(utf8(dir.path())).mtime("online.json"), now, 5.0);
}

TEST(MtimeTest, FollowsEveryChangeOfTheTimeWithItsFraction) {
  ScratchDir dir;
  DataDir data(utf8(dir.path()));
  writeFileWhole(dir.file("online.json"), "true", 1'600'000'000.25);
  EXPECT_EQ(data.mtime("online.json"), 1'600'000'000.25);
  setModificationTime(dir.file("online.json"), 1'500'000'000.5);
  EXPECT_EQ(data.mtime("online.json"), 1'500'000'000.5);
}

#ifndef _WIN32
// Setting a link's own time needs utimensat(); Windows tests make no links.
TEST(MtimeTest, LinkIsStampedByItselfNotByItsTarget) {
  ScratchDir dir;
  writeFileWhole(dir.file("target"), "true", 1'600'000'000.0);
  std::filesystem::create_symlink(dir.file("target"), dir.file("online.json"));
  setModificationTime(dir.file("online.json"), 1'400'000'000.0);
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling.json"));
  DataDir data(utf8(dir.path()));
  EXPECT_EQ(data.mtime("online.json"), 1'400'000'000.0);
  EXPECT_NE(data.mtime("dangling.json"), 0.0);
}
#endif

}  // namespace
