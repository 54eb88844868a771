#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "exchange/exchange_files.h"
#include "files/files.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

// A reader that opens the file as many Windows programs do: sharing reading
// and writing but not deletion, which is what a replacement needs.
class ReaderWithoutDeleteSharing {
 public:
  explicit ReaderWithoutDeleteSharing(const std::filesystem::path& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ReaderWithoutDeleteSharing() { close(); }
  ReaderWithoutDeleteSharing(const ReaderWithoutDeleteSharing&) = delete;
  ReaderWithoutDeleteSharing& operator=(const ReaderWithoutDeleteSharing&) = delete;

  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  void close() {
    if (isOpen()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST(WindowsReplaceTest, WaitsForAReaderThatLetsGoSoon) {
  ScratchDir dir;
  writeFileWhole(dir.file("cmd.json"), "old");
  ReaderWithoutDeleteSharing reader(dir.file("cmd.json"));
  ASSERT_TRUE(reader.isOpen());
  std::jthread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    reader.close();
  });

  DataDir(utf8(dir.path())).writeAtomic("cmd.json", {{"seq", 2}});

  EXPECT_EQ(readTextFile(dir.file("cmd.json")), R"({"seq":2})");
  EXPECT_FALSE(fileExists(dir.file("cmd.json.tmp")));
}

TEST(WindowsReplaceTest, GivesUpOnAReaderThatHoldsOnAndLeavesTheFileAsItWas) {
  ScratchDir dir;
  writeFileWhole(dir.file("cmd.json"), "old");
  ReaderWithoutDeleteSharing reader(dir.file("cmd.json"));
  ASSERT_TRUE(reader.isOpen());

  DataDir(utf8(dir.path())).writeAtomic("cmd.json", {{"seq", 2}});
  reader.close();

  EXPECT_EQ(readTextFile(dir.file("cmd.json")), "old");
  EXPECT_FALSE(fileExists(dir.file("cmd.json.tmp")));
}

// A path that is not UTF-8 names no file, not even the one named by the
// replacement character the system would have put in its place.
TEST(WindowsPathTest, APathThatIsNotUtf8NamesNoFile) {
  ScratchDir dir;
  const std::filesystem::path replaced = dir.path() / std::u8string(u8"\uFFFD.json");
  writeFileWhole(replaced, "kept");
  const std::string invalid = utf8(dir.path()) + "/\xFF.json";

  std::string bytes;
  EXPECT_FALSE(files::readWhole(invalid, bytes, 0));
  EXPECT_EQ(files::modificationTime(invalid), 0.0);
  EXPECT_FALSE(files::writeNew(invalid, "new"));
  EXPECT_FALSE(files::replaceFile(utf8(replaced), invalid));
  EXPECT_FALSE(files::removeFile(invalid));
  EXPECT_EQ(readTextFile(replaced), "kept");
}

}  // namespace
