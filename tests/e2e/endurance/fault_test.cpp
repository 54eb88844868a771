// The helper against an extension and a data directory that misbehave: an
// answer written a byte at a time, the directory taken away and brought
// back, and special files where plain ones belong.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/extension.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Writes as a careless extension would: in place, without a temporary
// file, one byte at a time with a pause after each, so that the helper's
// poll reads the file half-written again and again.
void writeByteByByte(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  for (char byte : text) {
    ASSERT_EQ(::write(fd, &byte, 1), 1);
    std::this_thread::sleep_for(20ms);
  }
  ::close(fd);
}

// The sequence number of the "add" command for `id` that the page posts.
std::optional<std::int64_t> addFromPage(DrivenHelper& driven, const std::string& id) {
  if (!driven.page.post({{"type", "add"}, {"id", id}})) return std::nullopt;
  const auto command = driven.run.extension.awaitCommand(
      [&](const json& command) { return command.value("id", "") == id; }, kReactionTimeout);
  if (!command) return std::nullopt;
  return command->value("seq", std::int64_t{0});
}

// How often the page has been opened with this error text, once it has
// been at least once and several more ticks have passed.
std::size_t opensWith(DrivenHelper& driven, const std::string& error) {
  const auto opened = [&] {
    const auto calls = driven.page.calls();
    if (!calls) return std::ptrdiff_t{0};
    const auto errors = argsOf(*calls, "open");
    return std::count(errors.begin(), errors.end(), json(error));
  };
  waitUntil([&] { return opened() > 0; }, kReactionTimeout, 100ms);
  std::this_thread::sleep_for(kNothingHappensTime);
  return static_cast<std::size_t>(opened());
}

TEST(StatusWrittenByteByByte, GetsExactlyOneReaction) {
  DrivenHelper driven;
  ASSERT_TRUE(driven.awaitReady());
  const auto status = driven.run.data.path() / "status.json";

  // The sequence number early, and last.
  const char* const layouts[] = {R"({"seq":%S,"ok":false,"msg":"%M"})",
                                 "{\n  \"ok\": false,\n  \"msg\": \"%M\",\n  \"seq\": %S\n}\n"};
  int round = 0;
  for (std::string answer : layouts) {
    const std::string error = "Not added, round " + std::to_string(++round);
    SCOPED_TRACE(error);
    ASSERT_TRUE(driven.page.forgetCalls());
    const auto seq = addFromPage(driven, "byte-" + std::to_string(round));
    ASSERT_TRUE(seq);

    answer.replace(answer.find("%S"), 2, std::to_string(*seq));
    answer.replace(answer.find("%M"), 2, error);
    writeByteByByte(status, answer);
    EXPECT_EQ(opensWith(driven, error), 1U);
  }
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

TEST(DataDirectory, RemovedAndCreatedAgainTheHelperCarriesOnWriting) {
  DrivenHelper driven;
  ASSERT_TRUE(driven.awaitReady());
  const auto data = driven.run.data.path();

  // A search that the page posts while the directory is gone: lost, silently.
  ASSERT_TRUE(driven.page.run("setTimeout(() => post({type: 'search', rid: 1}), 300), 'set'"));
  std::filesystem::remove_all(data);
  EXPECT_TRUE(keepsRunningFor(driven.run.helper, kNothingHappensTime));
  EXPECT_FALSE(std::filesystem::exists(data)) << "the helper never creates the directory";

  std::filesystem::create_directory(data);
  ASSERT_TRUE(driven.page.post({{"type", "search"}, {"rid", 2}}));
  EXPECT_TRUE(driven.run.extension.awaitSearch(
      [](const json& search) { return search.value("rid", 0) == 2; }, kReactionTimeout));
  const auto seq = addFromPage(driven, "after");
  ASSERT_TRUE(seq);
  driven.run.extension.writeStatus({{"seq", *seq}, {"ok", false}, {"msg", "Back again"}});
  EXPECT_EQ(opensWith(driven, "Back again"), 1U);
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

// A FIFO that never gets a writer, and /dev/zero, which never ends: a
// reader that took either for a file would wait, or fill memory, for ever.
TEST(ExchangeFiles, SpecialFilesNeitherStallNorEndTheHelper) {
  DrivenHelper driven;
  ASSERT_TRUE(driven.awaitReady());
  const auto data = driven.run.data.path();
  const auto seq = addFromPage(driven, "special");
  ASSERT_TRUE(seq);

  ASSERT_EQ(::mkfifo((data / "status.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((data / "online.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", data / "sounds.json");
  // Showing the panel reads the sound data.
  const auto shown = driven.channel.show(400, 600);
  ASSERT_TRUE(shown) << "the helper stopped answering";
  EXPECT_EQ(shown->value("visible", false), true);
  std::this_thread::sleep_for(kNothingHappensTime);
  ASSERT_TRUE(driven.channel.hide()) << "the helper stopped answering";

  std::filesystem::remove(data / "status.json");
  driven.run.extension.writeStatus({{"seq", *seq}, {"ok", false}, {"msg", "After the FIFO"}});
  EXPECT_EQ(opensWith(driven, "After the FIFO"), 1U);
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

// Outside test mode the channel does not exist: the helper never even
// opens "test.json", whatever verb it holds, and writes no reply or image.
TEST(TestChannelOff, WithoutTheTestOptionNoCommandIsTakenOrAnswered) {
  HelperRun plain({}, kEmptySounds);
  ASSERT_TRUE(plain.awaitLoaded());
  const auto data = plain.data.path();
  int id = 0;
  for (const char* verb : {"state", "show", "hide", "toggle", "eval", "snap", "errors"}) {
    writeFileWhole(
        data / "test.json",
        json{{"id", ++id}, {"do", verb}, {"js", "1"}, {"path", data / "snap.png"}}.dump());
    std::this_thread::sleep_for(kNothingHappensTime / 2);
  }
  EXPECT_FALSE(plain.watch.readSinceWritten("test.json"));
  EXPECT_FALSE(fileExists(data / "test-out.json"));
  EXPECT_FALSE(fileExists(data / "snap.png"));
  EXPECT_TRUE(stopsCleanlyOnSigterm(plain.helper));
  EXPECT_TRUE(printedNothing(plain.helper));
}

// Blocked, a SIGTERM waits for the helper to unblock it. Sent at once it
// comes while the libraries still load, where it would otherwise take its
// default action; later it comes to a running helper.
TEST(SigtermBlockedByTheLauncher, StillEndsTheHelperWithStatusZero) {
  const ScratchDir early, late;
  // As a parent does that spawns from a thread blocking SIGTERM.
  const auto startBlocked = [](const std::filesystem::path& data) {
    return std::move(*launchHelper(helperArgs(data), data, {.sigtermBlocked = true}).helper);
  };
  auto atOnce = startBlocked(early.path());
  auto afterStart = startBlocked(late.path());
  atOnce.signal(SIGTERM);
  ASSERT_TRUE(Extension(late.path()).awaitAnnouncement(kStartTimeout));
  afterStart.signal(SIGTERM);

  EXPECT_EQ(atOnce.waitExit(kExitTimeout), ExitStatus::exited(0));
  EXPECT_EQ(afterStart.waitExit(kExitTimeout), ExitStatus::exited(0));
}

}  // namespace
}  // namespace e2e
