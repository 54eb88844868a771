// A stand-in WebView2Loader.dll for the end-to-end suite under Wine, where
// no WebView2 runtime runs: environment creation goes to the stand-in
// runtime of the web view's tests, built into this DLL, and what that
// runtime holds back is delivered shortly after, on the thread that asked,
// as the real runtime delivers it from the message loop. Every navigation
// completes, successfully; scripts answer "null"; snapshots give a few
// bytes. So the helper's page "loads" and its panel can be shown.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/windows/windows_webview2.h"
#include "tests/windows/fake_webview2_runtime.h"

extern "C" HRESULT STDAPICALLTYPE FakeCreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

namespace {

// Often enough that a page "loads" within a tick of the helper's.
constexpr UINT kDeliveryIntervalMs = 10;

std::ptrdiff_t navigationsCompleted = 0;

std::ptrdiff_t navigationsAskedFor(const fake_webview2::Runtime& runtime) {
  return std::count_if(runtime.calls.begin(), runtime.calls.end(),
                       [](const std::wstring& call) { return call.starts_with(L"navigate "); });
}

void CALLBACK deliver(HWND, UINT, UINT_PTR, DWORD) {
  auto& runtime = fake_webview2::runtime();
  runtime.complete();
  while (runtime.onNavigationCompleted && navigationsCompleted < navigationsAskedFor(runtime)) {
    ++navigationsCompleted;
    runtime.finishNavigation(true);
    runtime.complete();
  }
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  // A timer of the calling thread: it fires from that thread's message loop.
  static const UINT_PTR timer = SetTimer(nullptr, 0, kDeliveryIntervalMs, deliver);
  if (timer == 0) return E_FAIL;
  return FakeCreateCoreWebView2EnvironmentWithOptions(browserFolder, userDataFolder, options,
                                                      handler);
}
