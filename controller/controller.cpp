#include "controller/controller.h"

#include "bridge/error_report.h"
#include "controller/weakly.h"
#include "exchange/file_names.h"
#include "exchange/written_files.h"
#include "settings/watchdog.h"

namespace {

constexpr double kTickSeconds = 0.15;
constexpr double kWatchdogSeconds = 2.0;

void watchParent(platform::Platform& platform, std::int32_t parentPid) {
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
  platform_.scheduleRepeating(kTickSeconds, weakly(self, &Controller::tick));
  platform_.scheduleRepeating(kWatchdogSeconds, [&platform = platform_, pid = settings_.parentPid] {
    watchParent(platform, pid);
  });
  data_.writeAtomic(kAnnouncementFile,
                    announcement(platform_.processId(), settings_.keyCode, settings_.keyMods));
  // A press is handled from inside the window system's event dispatch; the
  // toggle runs on a later turn of the main queue.
  platform_.installHotKeyHandler(
      [&platform = platform_, self] { platform.postToMain(weakly(self, &Controller::toggle)); });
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
