#include "controller/controller.h"

#include "bridge/error_report.h"
#include "controller/weakly.h"
#include "exchange/file_names.h"
#include "exchange/written_files.h"
#include "settings/watchdog.h"

namespace {

constexpr double kWatchdogSeconds = 2.0;

void checkParent(platform::Platform& platform, std::int32_t parentPid) {
  WatchdogView view{parentPid, parentPid > 0 && platform.canSignal(parentPid),
                    parentPid == 0 && platform.launchingParentGone()};
  if (watchdogShouldExit(view)) platform.exitProcess();
}

}  // namespace

Controller::Controller(platform::Platform& platform, const Settings& settings)
    : platform_(platform), settings_(settings), data_(settings.dataDir) {}

void Controller::setup() {
  auto self = weak_from_this();
  panel_ = platform_.createPanel({Geometry::width, geometry_.height},
                                 {weakly(self, &Controller::windowDidResignKey)});
  std::string errorReport =
      settings_.testMode ? page::errorReportScript(page::kMessageHandler) : "";
  web_ = platform_.createWebView(*panel_, {page::kMessageHandler, settings_.testMode, errorReport},
                                 {weakly(self, &Controller::didReceiveScriptMessage),
                                  weakly(self, &Controller::didFinishNavigation),
                                  weakly(self, &Controller::webProcessTerminated)});
  loadPage();
  platform_.observeActivations(weakly(self, &Controller::appChanged));
  updateHotKey(platform_.frontApplication());
  startFileWatch();
  watchParent();
  data_.writeAtomic(kAnnouncementFile,
                    announcement(platform_.processId(), settings_.keyCode, settings_.keyMods));
  // A press is handled from inside the window system's event dispatch; the
  // toggle runs on a later turn of the main queue.
  platform_.installHotKeyHandler(
      [&platform = platform_, self] { platform.postToMain(weakly(self, &Controller::toggle)); });
}

// A named parent's end is noticed at once where the system reports it;
// else the rule is checked every 2 s, off the main thread. Both end the
// process from there, which needs nothing of the main thread.
void Controller::watchParent() {
  auto& platform = platform_;
  std::int32_t pid = settings_.parentPid;
  if (pid > 0 && platform.canSignal(pid) &&
      platform.notifyWhenProcessEnds(pid, [&platform] { platform.exitProcess(); }))
    return;
  platform.scheduleRepeatingOffMain(kWatchdogSeconds,
                                    [&platform, pid] { checkParent(platform, pid); });
}

ControllerState Controller::state() const {
  return {.height = geometry_.height,
          .topLeft = geometry_.topLeft,
          .pageReady = page_.ready,
          .pendingShow = page_.pendingShow,
          .pendingError = page_.pendingError,
          .lastSeq = lastSeq_,
          .awaited = awaited_,
          .soundsStamp = sounds_.stamp,
          .onlineStamp = online_.stamp,
          .testStamp = testStamp_,
          .hotKeyRegistered = hotKey_.has_value(),
          .dragging = drag_.has_value()};
}
