#pragma once

// Helpers for driving the real Linux back-end in-process under Xvfb (no
// window manager): one platform for the whole program, a bounded main-loop
// pump, and a second X connection that plays another application.

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace linux_test {

// GTK can be initialised once per process, so every test shares one platform.
platform::Platform& sharedPlatform();

// Runs the GTK main loop until `done` holds; false when `seconds` pass first.
bool pumpUntil(const std::function<bool()>& done, double seconds = 5);
void pumpFor(double seconds);

// Runs a shell command (xdotool, xprop) with its output discarded; true on status 0.
bool run(const std::string& command);

// The X window behind a panel, found by the panel's position on screen.
struct X11Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};
std::optional<X11Geometry> panelGeometry(platform::Panel& panel);
Window panelXid(platform::Panel& panel);

// Another X client: its own connection, windows (see createTestWindow) and
// grabs.
class OtherClient {
 public:
  OtherClient();
  ~OtherClient();
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  Display* display() const { return display_; }
  void focus(Window window);

 private:
  Display* display_;
};

// A panel holding a web view with the test page loaded, shared by the tests
// that need a page (creating a web view takes most of a second).
struct WebPanel {
  std::unique_ptr<platform::Panel> panel;
  std::unique_ptr<platform::WebView> web;
  std::vector<std::string> messages;  // script messages, in order
  int finishedLoads = 0;
};
WebPanel& sharedWebPanel();

// Writes the file into a scratch directory of the test program's own, removed
// when the program ends; gives its path.
std::string writeTemporaryFile(const std::string& name, const std::string& content);

}  // namespace linux_test
