#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "bridge/json_text.h"
#include "exchange/exchange_files.h"
#include "platform/platform.h"

struct TestCommand;

// The one object that holds the helper's mutable state and receives every
// callback of the platform, all on the main thread. Created once, shared so
// that timers and monitors can hold it weakly.
class Controller : public std::enable_shared_from_this<Controller> {
 public:
  Controller(platform::Platform& platform, const Settings& settings);

  // Builds the hidden panel and its web view, starts loading the page,
  // follows the front application, starts the timers and writes
  // "helper.json". Called once, before the loop runs.
  void setup();

  // Hot key and the front application.
  bool isAE(const std::optional<platform::RunningApp>& app) const;
  void updateHotKey(const std::optional<platform::RunningApp>& front);
  void appChanged(const std::optional<platform::RunningApp>& activated);
  void toggle();

  // The panel on screen.
  void show(platform::Point at, const std::optional<std::string>& error);
  void place();
  void hide();
  void windowDidResignKey();

  // Dragging.
  void startDrag();
  void stopDrag();

  // The page.
  void didReceiveScriptMessage(const std::string& bodyJson);
  void loadSoundsIfChanged();
  void didFinishNavigation();

  // The 0.15 s heartbeat and, in test mode, the test command channel.
  void tick();
  void testTick();

  static constexpr double width = 460;
  double height = 132;
  std::unique_ptr<platform::Panel> panel;
  std::unique_ptr<platform::WebView> web;
  bool pageReady = false;
  bool pendingShow = false;
  platform::Point topLeft;
  double soundsStamp = -1;
  std::int64_t seq = 0;
  std::int64_t waitingSeq = 0;
  double waitUntil = -std::numeric_limits<double>::infinity();  // the distant past
  std::optional<platform::HotKeyId> hotKeyRef;
  double testStamp = 0;
  double onlineStamp = -1;
  std::optional<platform::MonitorId> dragMonitor;
  platform::Point dragMouse;
  platform::Point dragOrigin;

 private:
  void handleDragEvent(platform::MouseEventType type);
  void setHeight(double requested);
  void writeCommand(const std::string& command, const nlohmann::json& message);
  void pollStatus();
  void pollOnline();
  void pushData(std::string_view prefix);
  void releaseDataBuffers(std::uint64_t afterPush);
  void runTestCommand(const TestCommand& command);
  void testShow(const TestCommand& command);
  void testHide(const TestCommand& command);
  void testToggle(const TestCommand& command);
  void testState(const TestCommand& command);
  void testEval(const TestCommand& command);
  void testSnap(const TestCommand& command);
  void replyToTest(const nlohmann::json& reply) const;

  platform::Platform& platform_;
  const Settings& settings_;
  DataDir data_;
  JsonFileScript dataScript_;  // "sounds.json" and "online.json" into the page
  std::uint64_t dataPushes_ = 0;
};
