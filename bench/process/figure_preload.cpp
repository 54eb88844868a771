// The press of the hot key after "sounds.json" changed, with --preload and
// without it, side by side in every round: from xdotool started to the
// panel on screen, and to the page opened on the new data. In each helper a
// press after a 10 MB and after a 30 MB change is set beside a press without
// a change. The helpers run as an extension starts them, without test mode
// (whose inspector support keeps a page busy far longer on a large push),
// in front of a stand-in After Effects window.

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "process/after_effects_desktop.h"
#include "process/figures.h"
#include "process/file_arrival.h"
#include "process/programs.h"
#include "process/timing.h"
#include "process/window_on_screen.h"
#include "sounds_file.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace bench {
namespace {

constexpr std::chrono::seconds kLoadTimeout{30};
constexpr std::chrono::seconds kEventTimeout{3};
constexpr std::chrono::seconds kPageTimeout{30};
// From a change to the press: room for a tick, the push, the page taking a
// 30 MB file (about a second) and the release of the helper's buffers 3 s
// after the push, which would otherwise fall on the press. Bringing After
// Effects to the front adds half a second.
constexpr std::chrono::seconds kChangeToPress{4};
// After a press that pushed, before the next timed one: the page has taken
// the data and the buffers have been released.
constexpr std::chrono::seconds kSettle{4};
constexpr std::size_t kMegabytes[] = {10, 30};

// The page reports through messages that the helper writes to files: the
// edition of the data it is handed ("cmd.json": a "fav" of "data N"), and
// the edition it holds when the panel opens ("search.json": "open N"). It
// keeps nothing else of the data, so editions do not pile up in its memory.
constexpr const char* kEditionReports = R"(<script>
  let edition = null;
  const report = (body) => window.webkit && window.webkit.messageHandlers.zad.postMessage(body);
  Tallo.setData = (data) => {
    edition = data.edition;
    report({type: "fav", id: "data " + edition, on: true});
  };
  Tallo.open = () => report({type: "search", rid: 0, q: "open " + edition, srcs: []});
</script>
)";

struct Session {
  ScratchDir data;
  FileArrivals arrivals{data.path()};
  e2e::ChildProcess helper;
  std::unique_ptr<WindowOnScreen> panel;
  std::uint64_t edition = 0;

  Session(const BenchPage& page, bool preload)
      : helper(startHelper(
            page, data.path(),
            preload ? std::vector<std::string>{"--preload"} : std::vector<std::string>{})) {
    if (!arrivals.await(kHelperLoaded, kLoadTimeout)) throw std::runtime_error("no page loaded");
  }

  // A new edition of the data, written whole as the extension writes it.
  void change(std::size_t megabytes) {
    writeFileWhole(data.path() / "sounds.json", makeSoundsJson(megabytes, ++edition));
  }

  // When `name` arrived, since it was last forgotten, holding `key` equal to
  // `text` + the current edition; nothing when it did not by the deadline or
  // held another edition.
  std::optional<Clock::time_point> reported(const std::string& name, const char* key,
                                            const std::string& text, Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    auto arrived = arrivals.await(name, std::max(left, std::chrono::milliseconds(0)));
    auto content = readJsonFile(data.path() / name);
    bool current = content && content->value(key, "") == text + std::to_string(edition);
    if (!arrived || !current) return std::nullopt;
    return arrived;
  }
};

// Presses the hot key in front of After Effects, then brings the other
// application to the front, which hides the panel.
nlohmann::json timedPress(Session& session, AfterEffectsDesktop& desktop) {
  desktop.frontAfterEffects();
  pauseBetween(std::chrono::milliseconds(0), std::chrono::milliseconds(150));
  session.arrivals.forget("search.json");
  auto start = Clock::now();
  e2e::ChildProcess xdotool({"xdotool", "key", "alt+space"}, session.data.path());
  auto visible = momentWhen([&] { return session.panel->visible(); }, kEventTimeout);
  auto opened = session.reported("search.json", "q", "open ", start + kPageTimeout);
  xdotool.waitExit(kEventTimeout);
  desktop.frontEditor();
  momentWhen([&] { return !session.panel->visible(); }, kEventTimeout);
  return {{"visible_ms", millisecondsOrNull(start, visible)},
          {"page_ms", millisecondsOrNull(start, opened)}};
}

// The panel's window, found by opening the panel once.
bool findPanel(Session& session, AfterEffectsDesktop& desktop) {
  desktop.frontAfterEffects();
  e2e::ChildProcess xdotool({"xdotool", "key", "alt+space"}, session.data.path());
  momentWhen(
      [&] { return (session.panel = WindowOnScreen::findShown(session.helper.pid())) != nullptr; },
      kEventTimeout);
  xdotool.waitExit(kEventTimeout);
  desktop.frontEditor();
  return session.panel && momentWhen([&] { return !session.panel->visible(); }, kEventTimeout);
}

// A press without a change, then a change and, a few seconds later, the
// press after it.
nlohmann::json sizeRound(Session& session, AfterEffectsDesktop& desktop, std::size_t megabytes) {
  // The size's first edition reaches the page by either way, untimed.
  session.change(megabytes);
  timedPress(session, desktop);
  std::this_thread::sleep_for(kSettle);
  nlohmann::json round = {{"unchanged", timedPress(session, desktop)}};

  session.arrivals.forget("cmd.json");
  session.change(megabytes);
  auto changed = Clock::now();
  auto handed = session.reported("cmd.json", "id", "data ", changed + kChangeToPress);
  round["handed_while_hidden_ms"] = millisecondsOrNull(changed, handed);
  std::this_thread::sleep_until(changed + kChangeToPress);
  round["changed"] = timedPress(session, desktop);
  return round;
}

nlohmann::json helperRound(const BenchPage& page, AfterEffectsDesktop& desktop, bool preload) {
  Session session(page, preload);
  nlohmann::json round = nlohmann::json::object();
  if (findPanel(session, desktop)) {
    for (std::size_t megabytes : kMegabytes) {
      round[std::to_string(megabytes)] = sizeRound(session, desktop, megabytes);
    }
  }
  stop(session.helper);
  return round;
}

}  // namespace

nlohmann::json measurePreload(int rounds) {
  BenchPage page(kEditionReports);
  AfterEffectsDesktop desktop;
  nlohmann::json results = nlohmann::json::array();
  for (int round = 0; round < rounds; ++round) {
    // Each goes first in every other round.
    bool preloadFirst = round % 2 == 0;
    nlohmann::json figures;
    figures[preloadFirst ? "with" : "without"] = helperRound(page, desktop, preloadFirst);
    figures[preloadFirst ? "without" : "with"] = helperRound(page, desktop, !preloadFirst);
    results.push_back(figures);
  }
  return results;
}

}  // namespace bench
