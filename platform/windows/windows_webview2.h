#pragma once

// WebView2's interfaces: the SDK's header where the build has it (the
// Windows runner), the project's own declarations otherwise (mingw-w64).

#ifdef TALLO_WEBVIEW2_SDK
#include <WebView2.h>
#else
#include "platform/windows/webview2/webview2.h"
#endif

namespace platform::windows {

// CreateCoreWebView2EnvironmentWithOptions, found in WebView2Loader.dll at
// run time: the project links no import library.
using CreateEnvironmentWithOptions = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);

}  // namespace platform::windows
