#pragma once

// The panel's WebKitGTK view.

#include <webkit2/webkit2.h>

#include "platform/platform.h"

namespace platform::linux_web_view {

class WebView : public platform::WebView {
 public:
  // Fills `panel`.
  WebView(GtkWindow* panel, const WebViewConfig& config, WebViewEvents events);
  ~WebView() override;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  void loadFile(const std::string& path) override;
  void evaluate(const std::string& script) override;
  void evaluate(const std::string& script, std::function<void(EvalResult)> done) override;
  void snapshotPng(std::function<void(std::optional<std::vector<std::uint8_t>>)> done) override;

 private:
  void createView(const WebViewConfig& config);
  void addStartScript(const std::string& source);
  void configureSettings(bool inspectable);

  static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message,
                              gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     gpointer self);

  WebViewEvents events_;
  WebKitUserContentManager* contentManager_;
  WebKitWebView* view_ = nullptr;
  GCancellable* cancellable_;  // cancelled on destruction: late completions are dropped
  bool loadFailed_ = false;
};

}  // namespace platform::linux_web_view
