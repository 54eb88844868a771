#pragma once

// The panel's WKWebView.

#import <WebKit/WebKit.h>

#include "platform/macos/macos_panel.h"
#include "platform/platform.h"

@class TalloWebViewDelegate;

namespace platform::macos_web_view {

class MacosWebView : public WebView {
 public:
  // Fills `panel`.
  MacosWebView(macos_panel::MacosPanel& panel, const WebViewConfig& config, WebViewEvents events);
  ~MacosWebView() override;
  MacosWebView(const MacosWebView&) = delete;
  MacosWebView& operator=(const MacosWebView&) = delete;

  void loadFile(const std::string& path) override;
  void evaluate(const std::string& script) override;
  void evaluate(const std::string& script, std::function<void(EvalResult)> done) override;
  void snapshotPng(std::function<void(std::optional<std::vector<std::uint8_t>>)> done) override;

 private:
  void configureView(bool inspectable);

  TalloWebViewDelegate* delegate_;  // the web view holds its navigation delegate only weakly
  WKUserContentController* contentController_;
  WKWebView* webView_;
};

}  // namespace platform::macos_web_view
