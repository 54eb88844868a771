// Long runs of the real helper: memory and descriptors over many messages
// and commands, SIGTERM at random moments, and the watchdog again and again.
// CI runs a short version of each; TALLO_SOAK_FULL=1 (scripts/soak.sh)
// runs the full counts.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "process_usage.h"
#include "tests/e2e/support/child_process.h"
#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/extension.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/signal_state.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Counts {
  int messages;
  int cycles;
  int sigtermTrials;
  int watchdogTrials;
};

const Counts& counts() {
  static const Counts full{10'000, 1'000, 100, 20};
  static const Counts quick{2'000, 60, 20, 4};
  const char* wanted = std::getenv("TALLO_SOAK_FULL");
  return wanted && std::string(wanted) == "1" ? full : quick;
}

std::mt19937& randomness() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

std::chrono::milliseconds randomDelay(std::chrono::milliseconds most) {
  return std::chrono::milliseconds(
      std::uniform_int_distribution<std::int64_t>(0, most.count())(randomness()));
}

// Every kind of message the page can post, and some it should not.
const json kMessageMix = json::array({
    {{"type", "search"}, {"rid", 0}, {"q", "rain"}, {"srcs", {"local", "online"}}},
    {{"type", "fav"}, {"id", "rain"}, {"on", true}},
    {{"type", "height"}, {"h", 300}},
    {{"type", "height"}, {"h", 132}},
    {{"type", "drag"}},
    {{"type", "close"}},
    {{"type", "unknown"}},
    json::array({1, 2, 3}),
});

// Posts `count` messages from the page, taking turns through the mix, in
// batches; each batch ends with a search whose "rid" shows that the helper
// has handled everything before it.
void postMessages(DrivenHelper& driven, int count, int& lastRid) {
  constexpr int kBatch = 500;
  for (int sent = 0; sent < count; sent += kBatch) {
    const int rid = ++lastRid;
    const std::string batch = "(() => { const mix = " + kMessageMix.dump() +
                              "; for (let i = 0; i < " +
                              std::to_string(std::min(kBatch, count - sent)) +
                              "; ++i) post(mix[i % mix.length]); return 'posted'; })()";
    ASSERT_EQ(driven.page.run(batch), "posted");
    ASSERT_TRUE(driven.page.post({{"type", "search"}, {"rid", rid}}));
    ASSERT_TRUE(driven.run.extension.awaitSearch(
        [&](const json& search) { return search.value("rid", 0) == rid; }, kReactionTimeout));
  }
}

// Adds a sound and answers with a failure, `count` times; each answer
// reopens the panel, and the next add hides it again.
void addAndAnswer(DrivenHelper& driven, int count) {
  for (int cycle = 0; cycle < count; ++cycle) {
    const std::string id = "cycle-" + std::to_string(cycle);
    ASSERT_TRUE(driven.page.post({{"type", "add"}, {"id", id}}));
    const auto command = driven.run.extension.awaitCommand(
        [&](const json& command) { return command.value("id", "") == id; }, kReactionTimeout);
    ASSERT_TRUE(command);
    driven.run.extension.writeStatus(
        {{"seq", command->value("seq", 0)}, {"ok", false}, {"msg", "No such sound"}});
    ASSERT_TRUE(driven.awaitState([](const PanelState& panel) { return panel.visible; }));
  }
  ASSERT_TRUE(driven.page.forgetCalls());
}

struct Usage {
  long residentKiB;
  std::size_t descriptors;
};

Usage usageOf(const ChildProcess& process) {
  return {residentKiB(process.pid()).value_or(-1), openDescriptors(process.pid()).value_or(0)};
}

TEST(Soak, MemoryAndDescriptorsStayFlatOverMessagesAndCommands) {
  DrivenHelper driven;
  ASSERT_TRUE(driven.awaitReady());
  int lastRid = 0;

  // Caches, the first showing of the panel and the allocator's pools settle.
  postMessages(driven, 1'000, lastRid);
  addAndAnswer(driven, 20);
  const Usage before = usageOf(driven.run.helper);

  postMessages(driven, counts().messages, lastRid);
  addAndAnswer(driven, counts().cycles);
  const Usage after = usageOf(driven.run.helper);

  std::cout << "[soak] " << counts().messages << " messages, " << counts().cycles
            << " add/answer cycles: VmRSS " << before.residentKiB << " -> " << after.residentKiB
            << " KiB, descriptors " << before.descriptors << " -> " << after.descriptors << "\n";
  ASSERT_GT(before.residentKiB, 0);
  EXPECT_LT(after.residentKiB - before.residentKiB, 2048);
  EXPECT_LE(after.descriptors, before.descriptors);
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

// The launcher holds SIGTERM back from its first instruction until the
// helper's handler is in place; only in the microseconds before that can
// the signal take its default action, and nothing of the program can run
// there. Trials that hit them are counted, not failed; every other trial
// must end with status 0.
TEST(Soak, SigtermAtRandomMomentsEndsWithStatusZero) {
  int beforeHeld = 0;
  std::vector<Clock::duration> installTimes;
  for (int trial = 0; trial < counts().sigtermTrials; ++trial) {
    const ScratchDir data;
    auto helper = startHelper(helperArgs(data.path()), data.path());
    const pid_t pid = helper.pid();
    const auto started = Clock::now();
    const auto signalAt = started + randomDelay(1500ms);
    // Meanwhile, when the handler appears: how long the start-up lasts.
    std::optional<Clock::duration> installedAfter;
    waitUntil(
        [&] {
          if (!installedAfter && catchesSignal(pid, SIGTERM)) {
            installedAfter = Clock::now() - started;
          }
          return Clock::now() >= signalAt;
        },
        1500ms, 1ms);
    const bool held = installedAfter || catchesSignal(pid, SIGTERM) || blocksSignal(pid, SIGTERM);
    if (installedAfter) installTimes.push_back(*installedAfter);
    helper.signal(SIGTERM);
    const auto status = helper.waitExit(kExitTimeout);
    ASSERT_TRUE(status) << "trial " << trial << ": still running after SIGTERM";
    if (!held && *status == ExitStatus::killedBy(SIGTERM)) {
      ++beforeHeld;
      continue;
    }
    EXPECT_EQ(*status, ExitStatus::exited(0)) << "trial " << trial;
    EXPECT_TRUE(printedNothing(helper)) << "trial " << trial;
  }
  std::sort(installTimes.begin(), installTimes.end());
  const auto median =
      installTimes.empty() ? Clock::duration{} : installTimes[installTimes.size() / 2];
  std::cout << "[soak] SIGTERM after a random 0-1.5 s: " << counts().sigtermTrials << " trials, "
            << beforeHeld << " ended by the signal before it was held back; handler seen after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(median).count()
            << " ms (median of " << installTimes.size() << ")\n";
}

// A helper watching a stand-in host, which dies at a random moment of the
// watchdog's two-second period.
struct WatchdogTrial {
  WatchdogTrial() : host({"sleep", "60"}, "/"), run({"--parent", std::to_string(host.pid())}) {}

  ChildProcess host;
  HelperRun run;
  std::optional<Clock::time_point> hostDied;
  std::optional<Clock::duration> took;
};

TEST(Soak, WatchdogEndsEveryTrialWithinItsBound) {
  constexpr int kTogether = 4;
  Clock::duration longest{};
  for (int first = 0; first < counts().watchdogTrials; first += kTogether) {
    std::deque<WatchdogTrial> trials(std::min(kTogether, counts().watchdogTrials - first));
    for (auto& trial : trials) ASSERT_TRUE(trial.run.extension.awaitAnnouncement(kStartTimeout));
    for (auto& trial : trials) {
      std::this_thread::sleep_for(randomDelay(500ms));
      trial.host.signal(SIGKILL);
      ASSERT_TRUE(trial.host.waitExit(kExitTimeout));
      trial.hostDied = Clock::now();
    }
    waitUntil(
        [&] {
          bool allEnded = true;
          for (auto& trial : trials) {
            if (!trial.took && trial.run.helper.waitExit(0ms)) {
              trial.took = Clock::now() - *trial.hostDied;
            }
            allEnded = allEnded && trial.took.has_value();
          }
          return allEnded;
        },
        kExitTimeout, 5ms);
    for (auto& trial : trials) {
      ASSERT_TRUE(trial.took) << "the helper outlived its host";
      EXPECT_EQ(trial.run.helper.waitExit(0ms), ExitStatus::exited(0));
      EXPECT_LE(*trial.took, kWatchdogBound);
      longest = std::max(longest, *trial.took);
    }
  }
  std::cout << "[soak] watchdog: " << counts().watchdogTrials << " trials, longest "
            << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms\n";
}

}  // namespace
}  // namespace e2e
