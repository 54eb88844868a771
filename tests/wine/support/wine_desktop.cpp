/*
 * Answers questions about the X desktop by running xdotool and parsing its output. The window
 * lookups turn that text into ids, and the on-screen listing then asks for each window's geometry
 * in a query of its own. A query that fails or times out gives no text, which the lookups read as
 * an empty list.
 */
#include "tests/wine/support/wine_desktop.h"

#include <sstream>

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/tool.h"
#include "tests/e2e/support/wait.h"

namespace e2e::wine {
namespace {

// What an xdotool query printed, when it ended well.
std::optional<std::string> query(const std::vector<std::string>& argv) {
  const auto result = runTool(argv, kReactionTimeout);
  if (!result || result->status != ExitStatus::exited(0)) return std::nullopt;
  return result->output;
}

std::vector<XWindow> windowsIn(const std::string& text) {
  std::istringstream lines(text);
  std::vector<XWindow> windows;
  // Stops at the first token that is not a number, keeping the ids read before it.
  for (XWindow window; lines >> window;) windows.push_back(window);
  return windows;
}

// As `xdotool getwindowgeometry --shell` prints it: X=, Y=, WIDTH=, HEIGHT=.
std::optional<Rect> geometryOf(XWindow window) {
  const auto text = query({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  Rect rect;
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const auto name = line.substr(0, equals);
    // Converted before the name is checked, so ignored lines such as SCREEN=0 must hold a number
    // too: stod throws otherwise.
    const double value = std::stod(line.substr(equals + 1));
    if (name == "X") rect.x = value, ++found;
    if (name == "Y") rect.y = value, ++found;
    if (name == "WIDTH") rect.width = value, ++found;
    if (name == "HEIGHT") rect.height = value, ++found;
  }
  if (found != 4) return std::nullopt;
  return rect;
}

}  // namespace

std::optional<XWindow> awaitWindowTitled(const std::string& title) {
  std::optional<XWindow> found;
  waitUntil(
      [&] {
        const auto text = query({"xdotool", "search", "--name", "^" + title + "$"});
        const auto windows = windowsIn(text.value_or(""));
        // Two matches are as inconclusive as none, so polling goes on until one is left or time
        // runs out.
        if (windows.size() == 1) found = windows.front();
        return found.has_value();
      },
      kStartTimeout, std::chrono::milliseconds(100));
  return found;
}

XWindow rootWindow() {
  static const XWindow root = [] {
    const auto windows =
        windowsIn(query({"xdotool", "search", "--maxdepth", "0", "--name", ""}).value_or(""));
    return windows.size() == 1 ? windows.front() : XWindow{0};
  }();
  return root;
}

std::optional<XWindow> focusedWindow() {
  // With -f the exact focus holder is reported, not a parent xdotool takes for the top-level
  // window.
  const auto windows = windowsIn(query({"xdotool", "getwindowfocus", "-f"}).value_or(""));
  if (windows.size() != 1) return std::nullopt;
  return windows.front();
}

std::vector<Rect> windowsOnScreen(pid_t process) {
  // xdotool search finds nothing and says so with status 1.
  const auto text = query({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process)});
  std::vector<Rect> rects;
  for (XWindow window : windowsIn(text.value_or(""))) {
    // A window can vanish between the search and this query; it is then left out.
    if (const auto rect = geometryOf(window)) rects.push_back(*rect);
  }
  return rects;
}

}  // namespace e2e::wine
