// The shared web view rules on the Linux back-end: WebKitGTK runs the page
// in a process of its own, whose answers arrive through the GTK main loop.

#include <webkit2/webkit2.h>

#include "linux_test_support.h"
#include "platform/linux/linux_panel.h"
#include "tests/shared/web_view_driver.h"

namespace shared_tests {

namespace {

class LinuxWebViewDriver : public WebViewDriver {
 public:
  platform::Platform& platform() override { return linux_test::sharedPlatform(); }
  std::string pagePath() override {
    return linux_test::writeTemporaryFile("rules.html", "<p>rules</p>");
  }
  // Starting the page's process takes up to a few seconds on a busy machine.
  bool settles(const std::function<bool()>& holds) override {
    return linux_test::pumpUntil(holds, 15);
  }
  void letEventsArrive() override { linux_test::pumpFor(0.2); }
  // WebKit's own way to end the page's process; the end-to-end tests kill
  // it as a crash would.
  void endPageProcess(platform::Panel& panel) override {
    GtkWindow* window = static_cast<platform::linux_panel::Panel&>(panel).window();
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window))));
  }
};

}  // namespace

std::unique_ptr<WebViewDriver> makeWebViewDriver() {
  return std::make_unique<LinuxWebViewDriver>();
}

}  // namespace shared_tests
