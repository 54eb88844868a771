#pragma once

// The options WebView2's environment is created with: only the browser's
// command line differs from the defaults.

#include <wrl/client.h>

#include <string>

#include "platform/windows/windows_webview2.h"

namespace platform::windows {

Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> environmentOptions(
    std::wstring additionalBrowserArguments);

}  // namespace platform::windows
