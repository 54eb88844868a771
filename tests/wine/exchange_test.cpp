// Exchange files under a reader that does not share deletion, as virus
// scanners and indexers open files on Windows: while it holds the target,
// the helper's atomic replacement cannot happen; the reply waits beside it
// and lands whole once the reader lets go.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/wine/support/stand_ins.h"
#include "tests/wine/support/wine.h"
#include "tests/wine/support/wine_helper.h"

namespace e2e::wine {
namespace {

using nlohmann::json;

std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class ExchangeWrite : public WineTest {};

TEST_F(ExchangeWrite, AReplyWrittenWhileAReaderHoldsTheFileLandsWholeOnceItLetsGo) {
  WineHelper helper({"--test"});
  const auto earlier = helper.channel.state();
  ASSERT_TRUE(earlier);
  FileHold hold(helper.data.file("test-out.json"));
  ASSERT_TRUE(hold.held());

  const auto before = namesIn(helper.data.path());
  writeFileWhole(helper.data.file("test.json"), R"({"id": "held", "do": "state"})");
  // The helper retries the replacement for only a moment: look often, so
  // the reader lets go well within it.
  ASSERT_TRUE(waitUntil([&] { return namesIn(helper.data.path()) != before; }, kReplyTimeout,
                        std::chrono::milliseconds(2)))
      << "no reply was written beside the held file";
  EXPECT_EQ(readJsonFile(helper.data.file("test-out.json")), earlier)
      << "replaced while a reader held it";
  ASSERT_TRUE(hold.release());

  const auto reply = helper.channel.awaitReply("held");
  ASSERT_TRUE(reply) << "the reply was lost";
  EXPECT_EQ(reply->size(), 5u) << *reply;
  EXPECT_EQ(namesIn(helper.data.path()), before) << "something was left beside the reply";
  EXPECT_TRUE(printedNothing(helper.process));
}

}  // namespace
}  // namespace e2e::wine
