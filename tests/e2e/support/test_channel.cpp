#include "tests/e2e/support/test_channel.h"

#include <atomic>
#include <utility>

#include "tests/e2e/support/directory_watch.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"

namespace e2e {
namespace {

// Unique across every channel of the test process, so that a reply left
// over from an earlier command can never pass for the awaited one.
std::int64_t freshId() {
  static std::atomic<std::int64_t> last{0};
  return ++last;
}

bool isReplyTo(const std::optional<nlohmann::json>& reply, const nlohmann::json& id) {
  return reply && reply->is_object() && reply->contains("id") && reply->at("id") == id;
}

}  // namespace

TestChannel::TestChannel(std::filesystem::path dataDir, std::chrono::milliseconds replyTimeout)
    : dataDir_(std::move(dataDir)), replyTimeout_(replyTimeout) {}

std::optional<nlohmann::json> TestChannel::send(nlohmann::json command) {
  const nlohmann::json id = freshId();
  command["id"] = id;
  writeFileWhole(dataDir_ / "test.json", command.dump());
  return awaitReply(id);
}

std::optional<nlohmann::json> TestChannel::sendText(const std::string& text,
                                                    const nlohmann::json& id) {
  writeFileWhole(dataDir_ / "test.json", text);
  return awaitReply(id);
}

::testing::AssertionResult TestChannel::sendUnanswered(const std::string& text) {
  // Commands of many kilobytes or bytes that print badly are quoted in part.
  const auto quoted = ::testing::PrintToString(text.substr(0, 60));
  DirectoryWatch watch(dataDir_);
  writeFileWhole(dataDir_ / "test.json", text);
  if (!waitUntil([&] { return watch.readSinceWritten("test.json"); }, replyTimeout_)) {
    return ::testing::AssertionFailure() << "the helper did not read " << quoted;
  }
  if (!state()) return ::testing::AssertionFailure() << "no reply to the \"state\" that followed";
  if (const int replies = watch.writes("test-out.json"); replies != 1) {
    return ::testing::AssertionFailure() << replies << " replies to " << quoted << " and a state";
  }
  return ::testing::AssertionSuccess();
}

std::optional<nlohmann::json> TestChannel::show(double x, double y) {
  return send({{"do", "show"}, {"x", x}, {"y", y}});
}

std::optional<nlohmann::json> TestChannel::hide() { return send({{"do", "hide"}}); }

std::optional<nlohmann::json> TestChannel::toggle() { return send({{"do", "toggle"}}); }

std::optional<nlohmann::json> TestChannel::state() { return send({{"do", "state"}}); }

std::optional<nlohmann::json> TestChannel::eval(const std::string& js) {
  return send({{"do", "eval"}, {"js", js}});
}

std::optional<nlohmann::json> TestChannel::snap(std::optional<std::filesystem::path> path) {
  nlohmann::json command = {{"do", "snap"}};
  if (path) command["path"] = path->string();
  return send(std::move(command));
}

std::optional<nlohmann::json> TestChannel::awaitReply(const nlohmann::json& id) const {
  std::optional<nlohmann::json> reply;
  waitUntil(
      [&] {
        auto candidate = readJsonFile(dataDir_ / "test-out.json");
        if (!isReplyTo(candidate, id)) return false;
        reply = std::move(candidate);
        return true;
      },
      replyTimeout_);
  return reply;
}

}  // namespace e2e
