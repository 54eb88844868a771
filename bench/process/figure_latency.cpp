// Latencies of one helper in test mode, seen from outside: the hot key
// pressed with xdotool until the panel is on screen and holds the focus;
// a failure answer written into "status.json" until the panel is back; a
// new "online.json" until the page's Tallo.setOnline has it; a message
// posted by the page until its file is on disk.

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "process/figures.h"
#include "process/programs.h"
#include "process/timing.h"
#include "process/window_on_screen.h"
#include "tests/e2e/support/extension.h"
#include "tests/e2e/support/test_channel.h"

namespace bench {
namespace {

constexpr std::chrono::seconds kLoadTimeout{30};
constexpr std::chrono::seconds kEventTimeout{3};

// A helper whose page has loaded, and its panel's window, found by showing
// the panel once. Test mode keeps its hot key, Alt+Space by default,
// registered whatever application is in front.
struct Session {
  ScratchDir data;
  FileArrivals arrivals{data.path()};
  e2e::ChildProcess helper;
  e2e::TestChannel channel;
  e2e::Extension extension;
  std::unique_ptr<WindowOnScreen> panel;

  explicit Session(const BenchPage& page)
      : helper(startHelper(page, data.path(), {"--test"})),
        channel(data.path()),
        extension(data.path()) {
    if (!arrivals.await(kHelperLoaded, kLoadTimeout)) throw std::runtime_error("no page loaded");
    channel.show(400, 600);
    momentWhen([&] { return (panel = WindowOnScreen::findShown(helper.pid())) != nullptr; },
               kEventTimeout);
    if (!panel) throw std::runtime_error("no panel on screen");
    channel.hide();
  }
};

nlohmann::json untilShownAndFocused(Session& session, Clock::time_point start) {
  auto visible = momentWhen([&] { return session.panel->visible(); }, kEventTimeout);
  auto focused = momentWhen([&] { return session.panel->focused(); }, kEventTimeout);
  return {{"visible_ms", millisecondsOrNull(start, visible)},
          {"focused_ms", millisecondsOrNull(start, focused)}};
}

nlohmann::json hotKeyRound(Session& session) {
  momentWhen([&] { return !session.panel->visible(); }, kEventTimeout);
  pauseBetween(std::chrono::milliseconds(100), std::chrono::milliseconds(300));
  auto start = Clock::now();
  e2e::ChildProcess xdotool({"xdotool", "key", "alt+space"}, session.data.path());
  auto round = untilShownAndFocused(session, start);
  xdotool.waitExit(kEventTimeout);
  round["xdotool_exit_ms"] = millisecondsOrNull(start, Clock::now());
  session.channel.hide();
  return round;
}

// The page's "add" hides the panel and starts the wait for the answer.
nlohmann::json failureRound(Session& session) {
  session.channel.show(400, 600);
  auto before = session.extension.command();
  session.channel.eval("post({type: 'add', id: 'bench'})");
  std::optional<nlohmann::json> command;
  momentWhen([&] { return (command = session.extension.command()) && command != before; },
             kEventTimeout);
  momentWhen([&] { return !session.panel->visible(); }, kEventTimeout);
  if (!command) return nullptr;
  pauseBetween(std::chrono::milliseconds(0), std::chrono::milliseconds(300));
  session.extension.writeStatus(
      {{"seq", command->value("seq", 0)}, {"ok", false}, {"msg", "bench"}});
  auto round = untilShownAndFocused(session, Clock::now());
  session.channel.hide();
  return round;
}

// The page's Tallo.setOnline posts a search for what it was handed, which
// the helper writes into "search.json" about a millisecond later (the
// last figure of the table).
constexpr const char* kReportSetOnline =
    "Tallo.setOnline = (value) => post({type: 'search', rid: 0, q: 'online ' +"
    " JSON.stringify(value), srcs: []})";

nlohmann::json onlineRound(Session& session, int round) {
  pauseBetween(std::chrono::milliseconds(0), std::chrono::milliseconds(300));
  FileArrivals arrivals(session.data.path());
  auto arrival =
      std::async(std::launch::async, [&] { return arrivals.await("search.json", kEventTimeout); });
  auto start = Clock::now();
  session.extension.writeOnline({{"round", round}});
  auto arrived = arrival.get();
  auto search = session.extension.search();
  std::string expected = "online " + nlohmann::json({{"round", round}}).dump();
  if (!arrived || !search || search->value("q", "") != expected) return nullptr;
  return millisecondsOrNull(start, *arrived);
}

// The page waits for the next turn of its millisecond clock and posts at
// once, so the stamp it sends is exact to well within a millisecond.
std::string postStampedSearch(int round) {
  return "(() => { const first = Date.now(); let now = first;"
         " while (now === first) now = Date.now();"
         " post({type: 'search', rid: " +
         std::to_string(round) + ", q: String(now), srcs: []}); return now; })()";
}

nlohmann::json messageRound(Session& session, int round) {
  FileArrivals arrivals(session.data.path());
  auto arrival =
      std::async(std::launch::async, [&] { return arrivals.await("search.json", kEventTimeout); });
  session.channel.eval(postStampedSearch(round));
  auto arrived = arrival.get();
  auto search = session.extension.search();
  if (!arrived || !search || search->value("rid", -1) != round) return nullptr;
  auto wallAtArrival = std::chrono::system_clock::now() - (Clock::now() - *arrived);
  double arrivedMs =
      std::chrono::duration<double, std::milli>(wallAtArrival.time_since_epoch()).count();
  return arrivedMs - std::stod(search->value("q", "0"));
}

}  // namespace

nlohmann::json measureLatency(int rounds) {
  BenchPage page;
  Session session(page);
  nlohmann::json results = {{"hot_key", nlohmann::json::array()},
                            {"failure_shown", nlohmann::json::array()},
                            {"message_to_file", nlohmann::json::array()},
                            {"online_to_page", nlohmann::json::array()}};
  session.channel.eval(kReportSetOnline);
  for (int round = 0; round < rounds; ++round) {
    results["hot_key"].push_back(hotKeyRound(session));
    results["failure_shown"].push_back(failureRound(session));
    results["message_to_file"].push_back(messageRound(session, round + 1));
    results["online_to_page"].push_back(onlineRound(session, round + 1));
  }
  stop(session.helper);
  return results;
}

}  // namespace bench
