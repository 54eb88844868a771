#pragma once

// The panel's WebView2 view.

#include <windows.h>

#include <memory>

#include "platform/platform.h"

namespace platform::windows {

// The page inside the panel's window. Creation is asynchronous; calls made
// before the page exists are kept and replayed; without a WebView2 runtime
// the view stays empty and silent.
std::unique_ptr<platform::WebView> createWebView(HWND panel, const platform::WebViewConfig& config,
                                                 platform::WebViewEvents events);

}  // namespace platform::windows
