#pragma once

// The one boundary between the helper's logic and the system it runs on.
// Everything the controller needs from the window system, the web view, the
// hot-key service, the workspace, the main loop and the process is reached
// through these interfaces. Back-ends: platform/fake (unit tests),
// platform/linux (GTK3 + WebKitGTK + Xlib), platform/macos (AppKit,
// WebKit and Carbon) and platform/windows (Win32 and WebView2). Only the helper's own value types
// cross the boundary.
//
// Every call and every callback happens on the main thread, except where a
// call says otherwise: the blocks of Platform::scheduleRepeatingOffMain,
// Platform::watchDirectoryOffMain and Platform::notifyWhenProcessEnds run on
// other threads, and postToMain, now,
// canSignal, launchingParentGone and exitProcess may be called from any.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// The frontmost application as the workspace reports it. A window system
// that cannot tell what identifies it leaves that empty: the bundle
// identifier on macOS (the window's class on X11), the executable's file
// name (such as "AfterFX.exe") on Windows, and the process.
struct RunningApp {
  std::optional<std::string> bundleId;
  std::optional<std::int64_t> pid;
  // Named, so that {bundleId, pid} stays a whole value elsewhere.
  std::optional<std::string> executable = std::nullopt;
  friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

struct Screen {
  Rect frame;
  Rect visibleFrame;  // without menu bar, dock or panels: the work area
  friend bool operator==(const Screen&, const Screen&) = default;
};

// The mouse events a local monitor can ask for.
enum class MouseEventType { leftMouseUp, leftMouseDragged };

// Outcome of evaluating a script: the value as text (null when the script
// gave no value) and the engine's error message (null when there was none).
struct EvalResult {
  std::optional<std::string> result;
  std::optional<std::string> error;
};

// The web view inside the panel.
class WebView {
 public:
  virtual ~WebView() = default;

  // Loads a page from a file path; the page may read any file.
  virtual void loadFile(const std::string& path) = 0;
  // Runs a script without waiting for it; its result and errors are ignored.
  virtual void evaluate(const std::string& script) = 0;
  // Runs a script and reports its outcome later, on the main thread.
  virtual void evaluate(const std::string& script, std::function<void(EvalResult)> done) = 0;
  // Renders the whole view; delivers PNG bytes, or nothing when it failed.
  virtual void snapshotPng(std::function<void(std::optional<std::vector<std::uint8_t>>)> done) = 0;
};

// What the web view reports back.
struct WebViewEvents {
  // A message the page posted to the handler, as JSON text (empty when the
  // body has no JSON form).
  std::function<void(const std::string& bodyJson)> scriptMessage;
  // A navigation finished loading.
  std::function<void()> didFinishNavigation;
  // The process that ran the page ended (a crash, or the system reclaiming
  // its memory): the page and everything handed to it are gone. Loading a
  // page starts a new process.
  std::function<void()> webProcessTerminated;
};

struct WebViewConfig {
  std::string messageHandler;  // the name the page posts to
  bool inspectable = false;    // developer tools
  // Run in the page's main frame before the page's own scripts, at every
  // load; none when empty.
  std::string startScript;
};

// The floating panel: borderless, above other windows, on every workspace,
// out of task bars, and able to take the keyboard without activating the
// process.
class Panel {
 public:
  virtual ~Panel() = default;

  virtual Rect frame() const = 0;
  virtual void setFrame(Rect frame) = 0;
  virtual void setFrameOrigin(Point origin) = 0;
  virtual bool isVisible() const = 0;
  virtual bool isKey() const = 0;
  virtual void orderFrontRegardless() = 0;
  virtual void makeKey() = 0;
  virtual void makeWebViewFirstResponder() = 0;
  virtual void orderOut() = 0;
  virtual void invalidateShadow() = 0;
};

struct PanelEvents {
  // The panel stopped being the key window.
  std::function<void()> didResignKey;
};

using HotKeyId = std::uint64_t;
using MonitorId = std::uint64_t;

class Platform {
 public:
  virtual ~Platform() = default;

  // Application and loop.
  virtual void setAccessoryPolicy() = 0;
  virtual void run() = 0;  // does not return while the process lives

  // Panel and web view. The web view fills the panel's content, with
  // corners rounded like the panel's and no background of its own.
  virtual std::unique_ptr<Panel> createPanel(Size contentSize, PanelEvents events) = 0;
  virtual std::unique_ptr<WebView> createWebView(Panel& panel, const WebViewConfig& config,
                                                 WebViewEvents events) = 0;

  // Screens and mouse.
  virtual std::vector<Screen> screens() const = 0;
  virtual std::optional<Screen> mainScreen() const = 0;
  virtual Point mouseLocation() const = 0;
  virtual unsigned pressedMouseButtons() const = 0;  // bit 0: left button
  // Sees this process's mouse events of the given types before they are
  // dispatched; the events go on unchanged. Nothing when it cannot be set.
  virtual std::optional<MonitorId> addLocalMouseMonitor(
      std::vector<MouseEventType> types, std::function<void(MouseEventType)> handler) = 0;
  virtual void removeMonitor(MonitorId monitor) = 0;

  // Global hot key: a macOS virtual key code and a Carbon modifier mask.
  // Nothing when the key cannot be registered.
  virtual std::optional<HotKeyId> registerHotKey(std::uint32_t keyCode,
                                                 std::uint32_t modifiers) = 0;
  virtual void unregisterHotKey(HotKeyId hotKey) = 0;
  // Called from the window system's event handling on each press.
  virtual void installHotKeyHandler(std::function<void()> handler) = 0;

  // Workspace.
  virtual std::optional<RunningApp> frontApplication() const = 0;
  // Each activation of an application; nothing when it names no usable one.
  virtual void observeActivations(std::function<void(std::optional<RunningApp>)> handler) = 0;

  // Timers and the main queue.
  virtual void scheduleRepeating(double seconds, std::function<void()> block) = 0;
  virtual void runAfter(double seconds, std::function<void()> block) = 0;
  virtual void postToMain(std::function<void()> block) = 0;
  // Runs the block every `seconds` on a thread other than the main one, for
  // as long as the process lives: periodic work that must not wake the main
  // loop. It keeps to its schedule as scheduleRepeating does.
  virtual void scheduleRepeatingOffMain(double seconds, std::function<void()> block) = 0;
  // Runs `look` on a thread other than the main one, for as long as the
  // process lives, to notice changes among the files of `directory`: every
  // `seconds`, or, where the system reliably reports changes of the
  // directory's entries, only soon after it reports one. In both cases also
  // once the time `look` returns (seconds from its call; nothing: none) has
  // come, and at the next of those `seconds` after each call of the
  // function returned, which may be called from any thread.
  virtual std::function<void()> watchDirectoryOffMain(
      const std::string& directory, double seconds,
      std::function<std::optional<double>()> look) = 0;
  // Wall-clock time in seconds since 1970-01-01 00:00 UTC.
  virtual double now() const = 0;

  // Process.
  virtual std::int64_t processId() const = 0;
  // Whether the process exists and may be signalled (kill with signal 0).
  virtual bool canSignal(std::int64_t pid) const = 0;
  // Whether the process that launched this one has ended.
  virtual bool launchingParentGone() const = 0;
  // Calls `ended`, on a thread other than the main one, as soon as the
  // process ends. False, and nothing is ever called, when the system gives
  // no such notice for it (or the process has already gone).
  virtual bool notifyWhenProcessEnds(std::int64_t pid, std::function<void()> ended) = 0;
  // Ends the process at once with status 0, without clean-up.
  [[noreturn]] virtual void exitProcess() = 0;
  // Hands the memory the process has freed back to the system, where the
  // allocator would otherwise keep it for later use.
  virtual void returnFreedMemory() = 0;
  virtual std::string currentDirectory() const = 0;
  // Where the exchange files are when no directory is given: the temporary
  // directory where it is private to the user, the local application data
  // where there is no such one.
  virtual std::string defaultDataDirectory() const = 0;
};

}  // namespace platform
