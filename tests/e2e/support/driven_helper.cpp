#include "tests/e2e/support/driven_helper.h"

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"

namespace e2e {
namespace {

std::vector<std::string> inTestMode(std::vector<std::string> extra) {
  extra.push_back("--test");
  return extra;
}

}  // namespace

std::optional<PanelState> panelState(TestChannel& channel) {
  const auto reply = channel.state();
  if (!reply) return std::nullopt;
  const auto frame = parseFrame(reply->value("frame", ""));
  if (!frame) return std::nullopt;
  return PanelState{reply->value("visible", false), reply->value("key", false),
                    reply->value("hotkey", false), *frame};
}

std::optional<PanelState> awaitPanelState(TestChannel& channel,
                                          const std::function<bool(const PanelState&)>& predicate,
                                          std::chrono::milliseconds timeout) {
  std::optional<PanelState> found;
  waitUntil(
      [&] {
        found = panelState(channel);
        return found && predicate(*found);
      },
      timeout, std::chrono::milliseconds(50));
  if (found && !predicate(*found)) return std::nullopt;
  return found;
}

DrivenHelper::DrivenHelper(const std::vector<std::string>& extra, const DataFiles& files)
    : run(inTestMode(extra), files), channel(run.data.path()), page(channel) {}

::testing::AssertionResult DrivenHelper::awaitReady() {
  if (!channel.show(400, 600)) return ::testing::AssertionFailure() << "no reply to \"show\"";
  if (!awaitState([](const PanelState& panel) { return panel.visible; }, kStartTimeout)) {
    return ::testing::AssertionFailure() << "the page did not load";
  }
  if (!channel.hide()) return ::testing::AssertionFailure() << "no reply to \"hide\"";
  return page.forgetCalls();
}

std::optional<PanelState> DrivenHelper::state() { return panelState(channel); }

std::optional<PanelState> DrivenHelper::awaitState(
    const std::function<bool(const PanelState&)>& predicate, std::chrono::milliseconds timeout) {
  return awaitPanelState(channel, predicate, timeout);
}

std::optional<std::int64_t> DrivenHelper::awaitedAdd(const std::string& id) {
  if (!channel.show(100, 500) || !page.forgetCalls() || !page.post({{"type", "add"}, {"id", id}})) {
    return std::nullopt;
  }
  const auto command = run.extension.awaitCommand(
      [&](const nlohmann::json& c) {
        return c.value("cmd", "") == "add" && c.value("id", "") == id;
      },
      kReactionTimeout);
  if (!command || !awaitState([](const PanelState& s) { return !s.visible; })) return std::nullopt;
  return command->value("seq", std::int64_t{-1});
}

}  // namespace e2e
