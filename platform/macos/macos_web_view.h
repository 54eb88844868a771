#pragma once

// The panel's WKWebView.

#import <WebKit/WebKit.h>

#include "platform/macos/macos_panel.h"
#include "platform/platform.h"

@class TalloWebViewDelegate;

namespace platform::macos_web_view {

class WebView : public platform::WebView {
 public:
  // Fills `panel`.
  WebView(macos_panel::Panel& panel, const WebViewConfig& config, WebViewEvents events);
  ~WebView() override;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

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
