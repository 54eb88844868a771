// A stand-in WebView2Loader.dll for the web view's tests: environment
// creation goes to the stand-in runtime inside the test program.

#include <windows.h>

#include "platform/windows/windows_webview2.h"

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  auto create = reinterpret_cast<platform::windows::CreateEnvironmentWithOptions>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr),
                                             "FakeCreateCoreWebView2EnvironmentWithOptions")));
  if (!create) return E_NOTIMPL;
  return create(browserFolder, userDataFolder, options, handler);
}
