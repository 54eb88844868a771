#include <gtest/gtest.h>

// After GoogleTest: X.h defines macros (None, Bool) that clash with its names.
#include <X11/extensions/shape.h>

#include "linux_test_support.h"
#include "tests/support/x11_test_window.h"

namespace {

using linux_test::OtherClient;
using linux_test::panelGeometry;
using linux_test::pumpFor;
using linux_test::pumpUntil;
using linux_test::sharedPlatform;
using platform::Panel;
using platform::Rect;

class LinuxPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::PanelEvents events;
    events.didResignKey = [this] { ++resignations; };
    panel = sharedPlatform().createPanel({460, 132}, events);
  }

  bool waitViewable(bool viewable) {
    return pumpUntil([&] {
      auto geometry = panelGeometry(*panel);
      return geometry && geometry->viewable == viewable;
    });
  }

  bool waitGeometry(int x, int y, int width, int height) {
    return pumpUntil([&] {
      auto g = panelGeometry(*panel);
      return g && g->viewable && g->x == x && g->y == y && g->width == width && g->height == height;
    });
  }

  void present() {
    panel->orderFrontRegardless();
    panel->makeKey();
  }

  // Whether the window's bounding shape holds the pixel at (x, y) of the window.
  bool shapeHolds(int x, int y) {
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(other.display(), linux_test::panelXid(*panel),
                                                 ShapeBounding, &count, &ordering);
    bool holds = false;
    for (int i = 0; i < count; ++i) {
      const XRectangle& r = rectangles[i];
      holds = holds || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
    }
    XFree(rectangles);
    return holds;
  }

  OtherClient other;
  std::unique_ptr<Panel> panel;
  int resignations = 0;
};

TEST_F(LinuxPanelTest, StartsHiddenWithItsContentSizeAtTheOrigin) {
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->isKey());
  EXPECT_EQ(panel->frame(), (Rect{{0, 0}, {460, 132}}));
}

TEST_F(LinuxPanelTest, FrameIsPlacedAtTheConvertedX11Position) {
  panel->setFrame({{100, 568}, {460, 132}});
  panel->orderFrontRegardless();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(waitGeometry(100, 200, 460, 132));
  EXPECT_EQ(panel->frame(), (Rect{{100, 568}, {460, 132}}));
}

TEST_F(LinuxPanelTest, SetFrameResizesExactlyAndKeepsTheGivenFrame) {
  panel->setFrame({{100, 568}, {460, 132}});
  panel->orderFrontRegardless();
  ASSERT_TRUE(waitGeometry(100, 200, 460, 132));
  const struct {
    Rect frame;
    int x, y, width, height;
  } cases[] = {{{{100, 400}, {460, 300}}, 100, 200, 460, 300},
               {{{100, 640}, {460, 60}}, 100, 200, 460, 60},
               {{{500, 100}, {460, 560}}, 500, 240, 460, 560}};
  for (const auto& c : cases) {
    panel->setFrame(c.frame);
    EXPECT_EQ(panel->frame(), c.frame);
    EXPECT_TRUE(waitGeometry(c.x, c.y, c.width, c.height)) << c.height;
  }
}

TEST_F(LinuxPanelTest, SetFrameOriginMovesAndKeepsTheSize) {
  panel->setFrame({{100, 400}, {460, 300}});
  panel->orderFrontRegardless();
  ASSERT_TRUE(waitGeometry(100, 200, 460, 300));
  panel->setFrameOrigin({320, 240});
  EXPECT_EQ(panel->frame(), (Rect{{320, 240}, {460, 300}}));
  EXPECT_TRUE(waitGeometry(320, 360, 460, 300));
}

// GTK sends a hidden window's position when it maps it, unless it equals the
// last position GTK itself sent; moves of the shown window do not count.
TEST_F(LinuxPanelTest, ShownAgainItStandsWhereTheFrameSaysWhateverMovedItWhileShown) {
  panel->setFrame({{100, 568}, {460, 132}});
  panel->orderFrontRegardless();
  ASSERT_TRUE(waitGeometry(100, 200, 460, 132));
  panel->setFrame({{700, 300}, {460, 132}});
  ASSERT_TRUE(waitGeometry(700, 468, 460, 132));
  panel->setFrameOrigin({300, 100});
  ASSERT_TRUE(waitGeometry(300, 668, 460, 132));
  panel->orderOut();
  ASSERT_TRUE(waitViewable(false));

  panel->setFrame({{100, 568}, {460, 132}});
  panel->orderFrontRegardless();
  EXPECT_TRUE(waitGeometry(100, 200, 460, 132));

  panel->orderOut();
  ASSERT_TRUE(waitViewable(false));
  panel->setFrame({{100, 400}, {460, 300}});  // taller, the same top edge
  panel->orderFrontRegardless();
  EXPECT_TRUE(waitGeometry(100, 200, 460, 300));
}

// The corners are cut off the window, so neither the page nor a black fill shows there.
TEST_F(LinuxPanelTest, RoundedCornersAreCutFromTheShapeAndFollowTheSize) {
  panel->setFrame({{100, 568}, {460, 132}});
  panel->orderFrontRegardless();
  ASSERT_TRUE(waitGeometry(100, 200, 460, 132));
  ASSERT_TRUE(pumpUntil([&] { return !shapeHolds(0, 0); }));
  for (auto [x, y] : {std::pair{0, 0}, {459, 0}, {0, 131}, {459, 131}, {2, 2}})
    EXPECT_FALSE(shapeHolds(x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{230, 66}, {16, 0}, {0, 16}, {443, 131}, {459, 66}})
    EXPECT_TRUE(shapeHolds(x, y)) << x << "," << y;

  panel->setFrame({{100, 400}, {460, 300}});
  ASSERT_TRUE(waitGeometry(100, 200, 460, 300));
  EXPECT_TRUE(pumpUntil([&] { return shapeHolds(230, 280) && !shapeHolds(0, 299); }));
  EXPECT_TRUE(shapeHolds(0, 131));
}

TEST_F(LinuxPanelTest, MakeKeyTakesTheFocusFromAnotherApplication) {
  other.focus(createTestWindow(other.display(), {}, {}));
  present();
  EXPECT_TRUE(pumpUntil([&] { return panel->isKey(); }));
  Window focus;
  int revert;
  XGetInputFocus(other.display(), &focus, &revert);
  EXPECT_EQ(focus, linux_test::panelXid(*panel));
  EXPECT_EQ(resignations, 0);
}

TEST_F(LinuxPanelTest, OrderOutResignsKeyAndShownAgainItTakesTheFocusAgain) {
  present();
  ASSERT_TRUE(pumpUntil([&] { return panel->isKey(); }));
  panel->orderOut();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(waitViewable(false));
  EXPECT_TRUE(pumpUntil([&] { return resignations == 1; }));  // like a key window ordered out
  EXPECT_FALSE(panel->isKey());
  present();
  EXPECT_TRUE(pumpUntil([&] { return panel->isKey(); }));
}

// Without a window manager the focus first follows the pointer into the
// panel, then becomes the panel's own: that change is no loss of the key.
TEST_F(LinuxPanelTest, ShownUnderThePointerWhileNoClientHoldsTheFocusItKeepsTheKey) {
  XSetInputFocus(other.display(), PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(other.display(), False);
  ASSERT_TRUE(linux_test::run("xdotool mousemove 300 420"));
  panel->setFrame({{100, 400}, {460, 132}});  // X11: 100,368 to 560,500
  present();
  ASSERT_TRUE(pumpUntil([&] { return panel->isKey(); }));
  pumpFor(0.5);
  EXPECT_TRUE(panel->isKey());
  EXPECT_EQ(resignations, 0);
}

TEST_F(LinuxPanelTest, OrderFrontAloneDoesNotTakeTheFocus) {
  Window otherWindow = createTestWindow(other.display(), {}, {});
  other.focus(otherWindow);
  panel->orderFrontRegardless();
  ASSERT_TRUE(waitViewable(true));
  pumpFor(0.2);
  EXPECT_FALSE(panel->isKey());
  Window focus;
  int revert;
  XGetInputFocus(other.display(), &focus, &revert);
  EXPECT_EQ(focus, otherWindow);
}

}  // namespace
