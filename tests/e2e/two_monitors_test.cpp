// Placement on two monitors, on a real X server: Xorg with the dummy driver
// (Xvfb shows GDK a single monitor). The primary, 1400 x 900, stands at X11
// (0, 300), so it does not start at the root window's top-left corner; a
// second, 1280 x 1024, stands right of it at X11 (1400, 0). In the helper's
// global space (origin at the primary's bottom-left corner, y upwards)
// their frames are {{0, 0}, {1400, 900}} and {{1400, 176}, {1280, 1024}}.
// With no window manager each visible frame is the whole monitor.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/driven_helper.h"
#include "tests/e2e/support/dummy_xorg.h"
#include "tests/e2e/support/process_checks.h"
#include "tests/e2e/support/x11_display.h"

namespace e2e {
namespace {

// The primary monitor's X11 geometry, the anchor of the global space.
constexpr Rect kPrimaryX11{0, 300, 1400, 900};

// A global rectangle in X11 space.
Rect inX11(const Rect& global) {
  return {global.x + kPrimaryX11.x, kPrimaryX11.y + kPrimaryX11.height - global.y - global.height,
          global.width, global.height};
}

class TwoMonitors : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    savedDisplay_ = display ? std::optional<std::string>(display) : std::nullopt;
    server_ = std::make_unique<DummyXorg>(std::vector<DummyXorg::Monitor>{
        {"DUMMY0", 1400, 900, 0, 300, true},
        {"DUMMY1", 1280, 1024, 1400, 0, false},
    });
    // The helper, xdotool and the test's own X connection all go there.
    setenv("DISPLAY", server_->display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    if (savedDisplay_) setenv("DISPLAY", savedDisplay_->c_str(), 1);
    server_.reset();
  }

  static std::unique_ptr<DummyXorg> server_;
  static std::optional<std::string> savedDisplay_;
};

std::unique_ptr<DummyXorg> TwoMonitors::server_;
std::optional<std::string> TwoMonitors::savedDisplay_;

struct ShowCase {
  const char* where;
  double x, y;  // the point, in global space
  Rect frame;   // 36 left of and 26 above it, bounded by the monitor's visible frame
};

// Shows the panel for each point, and checks the frame and where the X
// window stands.
void showEach(const std::vector<ShowCase>& cases) {
  DrivenHelper driven;
  ASSERT_TRUE(driven.awaitReady());
  X11Display x11;
  for (const auto& show : cases) {
    SCOPED_TRACE(::testing::Message() << show.where << ": " << show.x << ", " << show.y);
    ASSERT_TRUE(driven.channel.show(show.x, show.y));
    const auto state = driven.awaitState([](const PanelState& s) { return s.visible; });
    ASSERT_TRUE(state);
    EXPECT_EQ(state->frame, show.frame);
    EXPECT_TRUE(x11.awaitPanelAt(driven.run.helper.pid(), inX11(show.frame)));
  }
  EXPECT_TRUE(stopsCleanlyOnSigterm(driven.run.helper));
  EXPECT_TRUE(printedNothing(driven.run.helper));
}

TEST_F(TwoMonitors, EachMonitorBoundsThePanelForItsPointsAndThePrimaryForPointsOnNone) {
  showEach({
      {"on the primary", 100, 500, {64, 394, 460, 132}},
      {"on the primary, at its left and bottom bounds", 10, 50, {8, 288, 460, 132}},
      {"on the primary, at its right and top bounds", 1390, 890, {932, 760, 460, 132}},
      {"on the second", 2000, 600, {1964, 494, 460, 132}},
      {"on the second, at its right and top bounds", 2670, 1190, {2212, 1060, 460, 132}},
      {"on the second, at its bottom reserve", 1500, 200, {1464, 464, 460, 132}},
      {"on the second, left bound", 1401, 700, {1408, 594, 460, 132}},
      {"on no monitor, above the primary", 1000, 1100, {932, 760, 460, 132}},
      {"on no monitor, left of everything", -300, 500, {8, 394, 460, 132}},
  });
}

// A bar 30 high along the primary's top edge: the work area, one rectangle
// for the whole desktop, says so. It can describe only one monitor, and it
// bounds the primary alone, as GDK does.
TEST_F(TwoMonitors, TheWorkAreaAWindowManagerPublishesBoundsThePrimaryOnly) {
  X11Display windowManager;
  windowManager.publishWorkArea({0, 330, 2680, 870});
  showEach({
      {"on the primary, below the bar", 100, 890, {64, 730, 460, 132}},
      {"on the second, beside the bar", 2670, 1190, {2212, 1060, 460, 132}},
      {"on no monitor", 1000, 1100, {932, 730, 460, 132}},
  });
}

}  // namespace
}  // namespace e2e
