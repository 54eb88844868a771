#include "linux_test_support.h"

#include <gdk/gdkx.h>
#include <glib.h>

#include <chrono>
#include <cstdlib>

#include "platform/linux/linux_panel.h"
#include "platform/native.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace linux_test {

platform::Platform& sharedPlatform() {
  static std::unique_ptr<platform::Platform> platform = platform::createNativePlatform();
  return *platform;
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void pumpFor(double seconds) {
  pumpUntil([] { return false; }, seconds);
}

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

Window panelXid(platform::Panel& panel) {
  GtkWindow* window = static_cast<platform::linux_panel::Panel&>(panel).window();
  return GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window)));
}

std::optional<X11Geometry> panelGeometry(platform::Panel& panel) {
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  Window xid = panelXid(panel), child;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, xid, &attributes)) return std::nullopt;
  X11Geometry geometry;
  XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y,
                        &child);
  geometry.width = attributes.width;
  geometry.height = attributes.height;
  geometry.viewable = attributes.map_state == IsViewable;
  return geometry;
}

OtherClient::OtherClient() : display_(XOpenDisplay(nullptr)) {}

OtherClient::~OtherClient() { XCloseDisplay(display_); }

void OtherClient::focus(Window window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

namespace {

const char* testPage = R"(<!doctype html>
<html><head><style>html, body { margin: 0; height: 100%; background: #2040a0; }</style></head>
<body><script>
const post = (message) => window.webkit.messageHandlers.zad.postMessage(message);
for (const type of ["mousedown", "mousemove", "mouseup"])
  document.addEventListener(type, () => post(type));
post({greeting: "\u00fc\"q"});
</script></body></html>
)";

}  // namespace

// Never destroyed: static destruction would tear the view down after the
// platform it belongs to.
WebPanel& sharedWebPanel() {
  static WebPanel* shared = [] {
    auto* webPanel = new WebPanel;
    platform::Platform& platform = sharedPlatform();
    webPanel->panel = platform.createPanel({460, 132}, {});
    webPanel->panel->setFrame({{100, 568}, {460, 132}});
    platform::WebViewEvents events;
    events.scriptMessage = [webPanel](const std::string& body) {
      webPanel->messages.push_back(body);
    };
    events.didFinishNavigation = [webPanel] { ++webPanel->finishedLoads; };
    webPanel->web = platform.createWebView(*webPanel->panel, {"zad", true, ""}, events);
    webPanel->web->loadFile(writeTemporaryFile("page.html", testPage));
    pumpUntil([webPanel] { return webPanel->finishedLoads > 0; }, 15);
    return webPanel;
  }();
  return *shared;
}

std::string writeTemporaryFile(const std::string& name, const std::string& content) {
  static const ScratchDir directory;
  const auto path = directory.file(name);
  writeFileWhole(path, content);
  return path;
}

}  // namespace linux_test
