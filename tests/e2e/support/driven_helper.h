#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/geometry.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/page.h"
#include "tests/e2e/support/test_channel.h"

namespace e2e {

// The panel as a "state" reply tells it; the frame is in global space.
struct PanelState {
  bool visible = false;
  bool key = false;
  bool hotkey = false;
  Rect frame;
};

// The panel as the reply to a "state" sent through the channel tells it.
std::optional<PanelState> panelState(TestChannel& channel);
// The first such state that satisfies the predicate; nothing at the timeout.
std::optional<PanelState> awaitPanelState(TestChannel& channel,
                                          const std::function<bool(const PanelState&)>& predicate,
                                          std::chrono::milliseconds timeout = kReactionTimeout);

// A helper in test mode ("--test" added to the extra options) on the
// fixture page with a data directory of its own (holding the files before
// it starts), and the test channel and the page to drive it.
struct DrivenHelper {
  explicit DrivenHelper(const std::vector<std::string>& extra = {}, const DataFiles& files = {});

  // Waits until the page has loaded: a "show" waits for that and is then
  // carried out. Leaves the panel hidden and the page's calls forgotten.
  ::testing::AssertionResult awaitReady();

  std::optional<PanelState> state();
  // The first state that satisfies the predicate; nothing at the timeout.
  std::optional<PanelState> awaitState(const std::function<bool(const PanelState&)>& predicate,
                                       std::chrono::milliseconds timeout = kReactionTimeout);

  // Shows the panel for (100, 500), forgets the page's calls and posts an
  // "add" of `id` from the page; gives the command's sequence number once
  // the helper has written it and hidden the panel, which it then awaits.
  std::optional<std::int64_t> awaitedAdd(const std::string& id);

  HelperRun run;
  TestChannel channel;
  Page page;
};

}  // namespace e2e
