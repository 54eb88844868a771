#pragma once

// A stand-in for the WebView2 runtime, inside the test program: the
// WebView2Loader.dll built beside the tests hands environment creation to
// it. It records what the web view asks of it and holds every completion
// until the test lets it run, as the runtime delivers them later from the
// message loop. It implements the project's own declarations, so it builds
// with mingw-w64 only; what it checks is the web view's use of them.

#include <wrl/client.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/windows_webview2.h"

namespace fake_webview2 {

struct Runtime {
  // What the next environment creation does.
  bool refuseEnvironment = false;
  // What the page's scripts give back, in order of ExecuteScript calls.
  std::vector<std::optional<std::wstring>> scriptResults;
  bool refuseCapture = false;

  // What the web view asked for.
  int environmentsCreated = 0;
  std::wstring browserArguments;
  std::wstring userDataFolder;
  std::vector<std::wstring> calls;  // page calls, in order
  std::vector<RECT> bounds;
  int focusMoves = 0;
  std::optional<COREWEBVIEW2_COLOR> background;
  bool visible = false;
  std::optional<bool> contextMenus, devTools, statusBar, zoomControl;

  // The page's event handlers, once added.
  Microsoft::WRL::ComPtr<ICoreWebView2WebMessageReceivedEventHandler> onMessage;
  Microsoft::WRL::ComPtr<ICoreWebView2NavigationCompletedEventHandler> onNavigationCompleted;
  Microsoft::WRL::ComPtr<ICoreWebView2ProcessFailedEventHandler> onProcessFailed;
  Microsoft::WRL::ComPtr<ICoreWebView2> page;

  std::vector<std::function<void()>> completions;
  // Runs the completions held, and those they lead to.
  void complete();

  void postMessage(const std::wstring& text);
  void finishNavigation(bool success);
  void failProcess(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
};

// The one runtime of the test program, fresh for each test.
Runtime& runtime();
void reset();

}  // namespace fake_webview2
