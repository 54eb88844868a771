// A stand-in for the web view until the WebView2 one is merged: an empty,
// silent view, as the helper runs without a WebView2 runtime. Not built;
// it lets the back-end link for a trial.

#include <memory>

#include "platform/windows/windows_web_view.h"

namespace platform::windows {

namespace {

class EmptyWebView : public platform::WebView {
 public:
  void loadFile(const std::string&) override {}
  void evaluate(const std::string&) override {}
  void evaluate(const std::string&, std::function<void(EvalResult)>) override {}
  void snapshotPng(std::function<void(std::optional<std::vector<std::uint8_t>>)>) override {}
};

}  // namespace

std::unique_ptr<platform::WebView> createWebView(HWND, const platform::WebViewConfig&,
                                                 platform::WebViewEvents) {
  return std::make_unique<EmptyWebView>();
}

}  // namespace platform::windows
