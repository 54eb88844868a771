// WebKit's web process ends below a running helper, as a crash or the
// system reclaiming its memory would end it (here SIGKILL): the helper
// loads the page again by itself, hands the new page the extension's data
// again, and what waited for the page (a panel on screen, the answer to a
// command) reaches the new one.
//
// The tests share one helper and end its web process in turn, each before
// the new page has lived a minute, so the helper waits longer before each
// reload: at once, then 1 s, then 2 s, well within the timeouts.

#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/e2e/support/web_process.h"

namespace e2e {
namespace {

using nlohmann::json;

const json kSounds = {{"sounds", {{{"id", "rain"}, {"name", "Light rain"}}}}};
const json kOnline = {{"online", true}};

class WebProcessEnded : public SharedHelperTest {
 protected:
  // Both data files have reached the current page, which forgets its calls.
  ::testing::AssertionResult dataHandedOver() {
    driven().run.extension.writeSounds(kSounds);
    driven().run.extension.writeOnline(kOnline);
    if (!driven().channel.show(100, 500) || !driven().channel.hide()) {
      return ::testing::AssertionFailure() << "no reply to \"show\" or \"hide\"";
    }
    if (!callsSatisfy([](const json& calls) {
          return argsOf(calls, "setOnline") == json::array({kOnline});
        })) {
      return ::testing::AssertionFailure() << "the online state did not reach the page";
    }
    return driven().page.forgetCalls();
  }

  // SIGKILL to the web process; gives its pid.
  std::optional<pid_t> endWebProcess() {
    std::optional<pid_t> process;
    waitUntil([&] { return (process = webProcessOf(driven().run.helper.pid())).has_value(); },
              kReactionTimeout);
    if (!process || kill(*process, SIGKILL) != 0) return std::nullopt;
    return process;
  }

  // A web process other than `ended` runs: the helper started it without
  // being asked by any command.
  bool replacedByItself(pid_t ended) {
    return waitUntil(
        [&] {
          const auto process = webProcessOf(driven().run.helper.pid());
          return process && *process != ended;
        },
        kReactionTimeout);
  }

  // The page's calls, once they satisfy the predicate.
  std::optional<json> callsSatisfy(const std::function<bool(const json&)>& predicate) {
    std::optional<json> calls;
    waitUntil(
        [&] {
          calls = driven().page.calls();
          return calls && predicate(*calls);
        },
        kReactionTimeout, std::chrono::milliseconds(100));
    if (calls && !predicate(*calls)) return std::nullopt;
    return calls;
  }

  static bool hasCall(const json& calls, const std::string& fn) {
    return !argsOf(calls, fn).empty();
  }
};

TEST_F(WebProcessEnded, PageComesBackByItselfAndGetsTheDataAgainBeforeItOpens) {
  ASSERT_TRUE(dataHandedOver());
  const auto ended = endWebProcess();
  ASSERT_TRUE(ended);
  ASSERT_TRUE(replacedByItself(*ended));
  ASSERT_TRUE(callsSatisfy(
      [](const json& calls) { return hasCall(calls, "setData") && hasCall(calls, "setOnline"); }));
  ASSERT_TRUE(driven().channel.show(100, 500));
  const auto calls = driven().page.calls();
  ASSERT_TRUE(calls);
  EXPECT_EQ(namesOf(*calls), json({"setData", "setOnline", "open"}));
  EXPECT_EQ(argsOf(*calls, "setData"), json::array({kSounds}));
  EXPECT_EQ(argsOf(*calls, "setOnline"), json::array({kOnline}));
  EXPECT_EQ(argsOf(*calls, "open"), json::array({nullptr}));
}

TEST_F(WebProcessEnded, PanelOnScreenIsOpenedAgainWhereItStood) {
  ASSERT_TRUE(driven().channel.show(100, 500));
  const auto before = driven().awaitState([](const PanelState& s) { return s.visible; });
  ASSERT_TRUE(before);
  const auto ended = endWebProcess();
  ASSERT_TRUE(ended);
  ASSERT_TRUE(replacedByItself(*ended));
  const auto calls = callsSatisfy([](const json& c) { return hasCall(c, "open"); });
  ASSERT_TRUE(calls);
  EXPECT_EQ(argsOf(*calls, "open"), json::array({nullptr}));
  const auto after = driven().state();
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->visible);
  EXPECT_TRUE(after->key);
  EXPECT_EQ(after->frame, before->frame);
}

TEST_F(WebProcessEnded, FailureAnsweredWhileThePageReloadsOpensTheNewPageWithItsText) {
  const auto seq = driven().awaitedAdd("rain");
  ASSERT_TRUE(seq);
  const auto ended = endWebProcess();
  ASSERT_TRUE(ended);
  driven().run.extension.writeStatus({{"seq", *seq}, {"ok", false}, {"msg", "Disk full"}});
  ASSERT_TRUE(replacedByItself(*ended));
  const auto calls = callsSatisfy([](const json& c) { return hasCall(c, "open"); });
  ASSERT_TRUE(calls);
  EXPECT_EQ(argsOf(*calls, "open"), json::array({"Disk full"}));
  EXPECT_TRUE(driven().awaitState([](const PanelState& s) { return s.visible; }));
}

}  // namespace
}  // namespace e2e
