#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/json_text.h"
#include "bridge/page_calls.h"
#include "bridge/page_reloads.h"
#include "exchange/exchange_files.h"
#include "exchange/file_names.h"
#include "exchange/stamp_watch.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "test_channel/page_errors.h"

namespace page {
struct Uncaught;
}  // namespace page
namespace test_channel {
struct Command;
struct Snap;
}  // namespace test_channel

// An "add" or "replace" whose answer is awaited in "status.json".
struct AwaitedCommand {
  std::int64_t seq = 0;
  double deadline = 0;  // wall-clock seconds; the wait ends silently after it
  friend bool operator==(const AwaitedCommand&, const AwaitedCommand&) = default;
};

// A copy of what the controller holds, for reading only.
struct ControllerState {
  double height = 0;
  platform::Point topLeft;
  bool pageReady = false;
  bool pendingShow = false;
  std::optional<std::string> pendingError;  // what the deferred show hands the page
  std::int64_t lastSeq = 0;                 // of the last command written to "cmd.json"
  std::optional<AwaitedCommand> awaited;
  std::optional<double> soundsStamp;  // nothing: never pushed
  std::optional<double> onlineStamp;  // nothing: never pushed
  double testStamp = 0;
  bool hotKeyRegistered = false;
  bool dragging = false;
};

// The one object that holds the helper's mutable state and receives every
// callback of the platform, all on the main thread. Created once, shared so
// that timers and monitors can hold it weakly. Each concern's methods are in
// their own file beside this one.
class Controller : public std::enable_shared_from_this<Controller> {
 public:
  Controller(platform::Platform& platform, const Settings& settings);

  // Builds the hidden panel and its web view, starts loading the page,
  // follows the front application, starts the timers, writes "helper.json"
  // and lets the hot key's presses toggle the panel. Called once, before the
  // loop runs.
  void setup();

  ControllerState state() const;

  // What the platform's callbacks and the page reach, open to tests and fuzz
  // targets too. The panel on screen (presentation.cpp).
  void show(platform::Point at, const std::optional<std::string>& error);
  void hide();
  // The page's messages (page_messages.cpp) and the sound data pushed into
  // it (data_pushes.cpp).
  void didReceiveScriptMessage(const std::string& bodyJson);
  void loadSoundsIfChanged();
  void startDrag();  // drag.cpp
  // The heartbeat (status_poll.cpp), run when the watcher off the main
  // thread sees a stamp move or a deadline come (file_watch.cpp), and, in
  // test mode, the test command channel (test_channel.cpp).
  void tick();
  void testTick();

 private:
  // The platform's callbacks: the front application (hot_key.cpp), the
  // panel losing key status (presentation.cpp), the page's load and the end
  // of its process (page_load.cpp).
  void appChanged(const std::optional<platform::RunningApp>& activated);
  void windowDidResignKey();
  void didFinishNavigation();
  void webProcessTerminated();

  void updateHotKey(const std::optional<platform::RunningApp>& front);
  void toggle();
  // Shows the panel where it last stood, kept on its screen.
  void reopen(const std::optional<std::string>& error);
  void place();
  void stopDrag();

  // Where the panel stands. Every frame it is given hangs from `topLeft`,
  // so the top edge stays put when the height changes.
  struct Geometry {
    static constexpr double width = 460;
    double height = 132;
    platform::Point topLeft;  // as last placed or dragged
  };

  // The page in the web view.
  struct Page {
    bool ready = false;                       // it has finished loading
    bool pendingShow = false;                 // a show asked for before then
    std::optional<std::string> pendingError;  // the text that show hands the page
    std::optional<std::string> shownError;    // the text the panel on screen was opened with
  };

  // A drag in progress: the monitor that follows the pointer, and where the
  // pointer and the panel's origin were when it began.
  struct Drag {
    platform::MonitorId monitor = 0;
    platform::Point mouse;
    platform::Point origin;
  };

  // A data file of the extension handed whole to a page function whenever
  // its stamp changes.
  struct DataFilePush {
    // When the stamp of a version is taken as pushed.
    enum class Stamping {
      // Once the text has been read and is UTF-8: a version of
      // "sounds.json" that cannot be read, or is not UTF-8 yet (caught while
      // the extension writes it), is read again at the next opening of the
      // panel or load of the page even if its stamp has not moved, which
      // costs at most one read per opening.
      afterDecoding,
      // Before the file is read: a version that cannot be used waits for
      // its next change. "online.json" is looked at on every tick, seven
      // times a second; retrying would read a broken file that often, where
      // an unchanged one costs a single stat.
      beforeReading,
    };

    std::string_view file;
    std::string_view call;  // the script before the file's text
    Stamping stamping;
    std::optional<double> stamp;  // of the version last pushed; nothing: never
    // Of the version last read, whatever came of it. The heartbeat reads a
    // version at most once, whatever its stamping.
    std::optional<double> read;

    // The page is new and has been handed nothing.
    void forgetVersions() {
      stamp.reset();
      read.reset();
    }
  };

  // Whether a push may read again a version that was read before. Openings
  // of the panel and page loads may, so a file caught half-written is tried
  // again; the heartbeat, seven times a second, never does.
  enum class Rereading { allowed, never };

  void present(platform::Point topLeft, const std::optional<std::string>& error);
  void loadPage();
  void reloadPage();
  void handleDragEvent(platform::MouseEventType type);
  void setHeight(double requested);
  void keepPageError(const page::Uncaught& error);
  std::int64_t takeSequenceNumber();
  void watchParent();
  void startFileWatch();
  void watchFiles();
  WatchList watchList() const;
  void pollStatus();
  void pollOnline();
  void preloadSounds();
  void pushIfChanged(DataFilePush& push, Rereading rereading);
  void pushData(std::string_view call);
  void releaseDataBuffers(std::uint64_t afterPush);
  void runTestCommand(const test_channel::Command& command);
  void testSnap(const nlohmann::json& id, const test_channel::Snap& snap);
  void replyToTest(const nlohmann::json& reply) const;

  platform::Platform& platform_;
  const Settings& settings_;
  DataDir data_;
  std::unique_ptr<platform::Panel> panel_;
  std::unique_ptr<platform::WebView> web_;
  bool hiding_ = false;  // inside hide(), which hiding the panel can call again
  Geometry geometry_;
  Page page_;
  std::optional<platform::HotKeyId> hotKey_;
  std::optional<Drag> drag_;
  std::int64_t lastSeq_ = 0;
  std::optional<AwaitedCommand> awaited_;
  // Of the "status.json" last read while an answer was awaited, once the
  // file has settled; nothing: it is read again at the next tick.
  std::optional<double> statusStamp_;
  DataFilePush sounds_{kSoundsFile, page::kSetDataPrefix, DataFilePush::Stamping::afterDecoding,
                       std::nullopt, std::nullopt};
  DataFilePush online_{kOnlineFile, page::kSetOnlinePrefix, DataFilePush::Stamping::beforeReading,
                       std::nullopt, std::nullopt};
  JsonFileScript dataScript_;     // the buffers both pushes read into
  std::uint64_t dataPushes_ = 0;  // pushes so far, so a release knows it is the latest
  double testStamp_ = 0;          // of the last "test.json" handled
  PageErrors pageErrors_;         // test mode only
  PageReloads reloads_;
  std::shared_ptr<StampWatch> watch_;     // shared with the thread that checks it
  std::function<void()> lookAtNextBeat_;  // asks that thread to look within a tick
};
