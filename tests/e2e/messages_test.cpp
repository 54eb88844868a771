// The page's messages, posted from the fixture page as the real page posts
// them: what each does to the panel and writes for the extension, with the
// defaults for missing fields, and the bodies that are dropped.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/support/desktop.h"
#include "tests/e2e/support/directory_watch.h"
#include "tests/e2e/support/shared_helper.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/e2e/support/x11_display.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr std::int64_t kSequenceModulus = 1'000'000'000;

class PageMessages : public SharedHelperTest {
 protected:
  Page& page() { return driven().page; }
  const Extension& extension() { return driven().run.extension; }

  std::optional<PanelState> shownAt(double x, double y) {
    if (!driven().channel.show(x, y)) return std::nullopt;
    return driven().awaitState([](const PanelState& s) { return s.visible; });
  }

  // Posts the bodies and then a search that marks their end: the helper
  // handles messages in order, so once the marker is written, so is
  // everything the bodies caused.
  ::testing::AssertionResult postAndSettle(const std::vector<json>& bodies) {
    static int marker = 0;
    const int rid = -(++marker);
    std::vector<json> all = bodies;
    all.push_back({{"type", "search"}, {"rid", rid}});
    if (auto posted = page().postAll(all); !posted) return posted;
    if (extension().awaitSearch([&](const json& s) { return s.value("rid", 0) == rid; },
                                kReactionTimeout)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the marking search was not written";
  }

  // The command written for the body: the first "cmd.json" after the
  // current one.
  std::optional<json> commandFor(const json& body) {
    const auto before = extension().command();
    if (!page().post(body)) return std::nullopt;
    return extension().awaitCommand([&](const json& c) { return c != before; }, kReactionTimeout);
  }

  X11Display x11;
};

TEST_F(PageMessages, CloseHidesThePanel) {
  ASSERT_TRUE(shownAt(100, 500));
  ASSERT_TRUE(page().forgetCalls());
  ASSERT_TRUE(postAndSettle({{{"type", "close"}}}));
  const auto state = driven().state();
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->visible);
  EXPECT_EQ(namesOf(page().calls().value_or(json())), json({"closed"}));
}

TEST_F(PageMessages, HeightIsClampedAndTheTopEdgeStays) {
  const auto shown = shownAt(100, 500);
  ASSERT_TRUE(shown);
  const double top = shown->frame.y + shown->frame.height;
  const struct {
    json h;
    double height;
  } cases[] = {
      {1000, 560},    {10, 60},       {300, 300},       {59.5, 60},    {-5, 60},
      {200.5, 200.5}, {"300", 200.5}, {nullptr, 200.5}, {true, 200.5}, {json::array({300}), 200.5},
  };
  for (const auto& height : cases) {
    SCOPED_TRACE(height.h.dump());
    ASSERT_TRUE(postAndSettle({{{"type", "height"}, {"h", height.h}}}));
    const auto state = driven().state();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->frame, (Rect{64, top - height.height, 460, height.height}));
  }
  ASSERT_TRUE(postAndSettle({{{"type", "height"}}}));
  EXPECT_EQ(driven().state().value_or(PanelState{}).frame.height, 200.5) << "without \"h\"";

  ASSERT_TRUE(postAndSettle({{{"type", "height"}, {"h", 300}}}));
  EXPECT_TRUE(x11.awaitPanelAt(driven().run.helper.pid(),
                               flipped(Rect{64, top - 300, 460, 300}, x11.screenHeight())));

  // Hidden, the panel takes the height all the same and stays hidden.
  ASSERT_TRUE(driven().channel.hide());
  ASSERT_TRUE(postAndSettle({{{"type", "height"}, {"h", 132}}}));
  const auto state = driven().state();
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->visible);
  EXPECT_EQ(state->frame, (Rect{64, top - 132, 460, 132}));
}

// The page asks for a drag while the left button is down over it; the
// panel then follows the pointer until the button comes up.
TEST_F(PageMessages, DragMovesThePanelWithThePointerWhileTheButtonIsDown) {
  const auto shown = shownAt(100, 500);
  ASSERT_TRUE(shown);
  const Rect before = flipped(shown->frame, x11.screenHeight());
  const int grabX = int(before.x) + 200, grabY = int(before.y) + 60;

  ASSERT_TRUE(desktop::movePointer(grabX, grabY));
  ASSERT_TRUE(desktop::pressLeftButton());
  ASSERT_TRUE(postAndSettle({{{"type", "drag"}}}));
  ASSERT_TRUE(desktop::movePointer(grabX + 70, grabY + 40));
  ASSERT_TRUE(desktop::movePointer(grabX + 150, grabY + 100));
  ASSERT_TRUE(desktop::releaseLeftButton());
  const Rect dropped{before.x + 150, before.y + 100, 460, 132};
  EXPECT_TRUE(x11.awaitPanelAt(driven().run.helper.pid(), dropped));
  EXPECT_EQ(driven().state().value_or(PanelState{}).frame, flipped(dropped, x11.screenHeight()));

  // A drag asked for while the button is up starts nothing, even when the
  // button then goes down over the panel and the pointer moves.
  ASSERT_TRUE(postAndSettle({{{"type", "drag"}}}));
  ASSERT_TRUE(desktop::pressLeftButton());
  ASSERT_TRUE(desktop::movePointer(grabX + 190, grabY + 120));
  ASSERT_TRUE(desktop::releaseLeftButton());
  ASSERT_TRUE(postAndSettle({}));
  EXPECT_EQ(x11.shownPanel(driven().run.helper.pid()), dropped);

  // The dropped place is the panel's new top edge, and where a failed add
  // brings it back.
  ASSERT_TRUE(postAndSettle({{{"type", "height"}, {"h", 200}}}));
  EXPECT_TRUE(x11.awaitPanelAt(driven().run.helper.pid(), Rect{dropped.x, dropped.y, 460, 200}));
  ASSERT_TRUE(postAndSettle({{{"type", "height"}, {"h", 132}}}));
  const auto add = commandFor({{"type", "add"}, {"id", "dropped"}});
  ASSERT_TRUE(add);
  ASSERT_TRUE(driven().awaitState([](const PanelState& s) { return !s.visible; }));
  driven().run.extension.writeStatus({{"seq", add->value("seq", std::int64_t{-1})}, {"ok", false}});
  EXPECT_TRUE(driven().awaitState([](const PanelState& s) { return s.visible; }));
  EXPECT_TRUE(x11.awaitPanelAt(driven().run.helper.pid(), dropped));
}

TEST_F(PageMessages, FavWritesACommandWithDefaultsAndLeavesThePanelOpen) {
  ASSERT_TRUE(shownAt(100, 500));
  const struct {
    json body;
    json id;
    bool on;
  } cases[] = {
      {{{"type", "fav"}, {"id", "rain"}, {"on", false}}, "rain", false},
      {{{"type", "fav"}, {"id", "door"}}, "door", true},
      {{{"type", "fav"}, {"id", "wind"}, {"on", "no"}}, "wind", true},
      {{{"type", "fav"}, {"on", false}}, "", false},
      {{{"type", "fav"}, {"id", 5}, {"on", true}, {"extra", 1}}, "", true},
  };
  for (const auto& fav : cases) {
    SCOPED_TRACE(fav.body.dump());
    const auto command = commandFor(fav.body);
    ASSERT_TRUE(command);
    const auto seq = command->value("seq", std::int64_t{-1});
    EXPECT_EQ(*command, (json{{"seq", seq}, {"cmd", "fav"}, {"id", fav.id}, {"on", fav.on}}));
    EXPECT_TRUE(seq >= 0 && seq < kSequenceModulus) << seq;
  }
  EXPECT_TRUE(driven().state().value_or(PanelState{}).visible);
}

TEST_F(PageMessages, SearchWritesTheRequestWithDefaults) {
  ASSERT_TRUE(shownAt(100, 500));
  const struct {
    json body;
    json written;
  } cases[] = {
      {{{"type", "search"}, {"rid", 7}, {"q", "door"}, {"srcs", {"local", "online"}}},
       {{"rid", 7}, {"q", "door"}, {"srcs", {"local", "online"}}}},
      {{{"type", "search"}}, {{"rid", nullptr}, {"q", ""}, {"srcs", json::array()}}},
      {{{"type", "search"}, {"rid", 7.5}, {"q", 5}, {"srcs", {"local", 1}}},
       {{"rid", 7.5}, {"q", ""}, {"srcs", json::array()}}},
      {{{"type", "search"}, {"rid", "8"}, {"q", "ü \"q\""}, {"srcs", "local"}},
       {{"rid", nullptr}, {"q", "ü \"q\""}, {"srcs", json::array()}}},
      {{{"type", "search"}, {"rid", 9}, {"id", "rain"}, {"seq", 3}, {"srcs", json::array()}},
       {{"rid", 9}, {"q", ""}, {"srcs", json::array()}}},
  };
  for (const auto& search : cases) {
    SCOPED_TRACE(search.body.dump());
    DirectoryWatch watch(driven().run.data.path());
    ASSERT_TRUE(page().post(search.body));
    ASSERT_TRUE(waitUntil([&] { return watch.writes("search.json") > 0; }, kReactionTimeout));
    EXPECT_EQ(extension().search(), search.written);
  }
  EXPECT_TRUE(driven().state().value_or(PanelState{}).visible);
}

TEST_F(PageMessages, AddAndReplaceWriteTheCommandAndHideThePanel) {
  const struct {
    json body;
    const char* cmd;
    const char* id;
  } cases[] = {
      {{{"type", "add"}, {"id", "rain"}}, "add", "rain"},
      {{{"type", "replace"}, {"id", "door"}, {"on", false}}, "replace", "door"},
      {{{"type", "add"}}, "add", ""},
      {{{"type", "replace"}, {"id", 12}}, "replace", ""},
  };
  for (const auto& sound : cases) {
    SCOPED_TRACE(sound.body.dump());
    ASSERT_TRUE(shownAt(100, 500));
    ASSERT_TRUE(page().forgetCalls());
    const auto command = commandFor(sound.body);
    ASSERT_TRUE(command);
    const auto seq = command->value("seq", std::int64_t{-1});
    EXPECT_EQ(*command, (json{{"seq", seq}, {"cmd", sound.cmd}, {"id", sound.id}}));
    EXPECT_TRUE(driven().awaitState([](const PanelState& s) { return !s.visible; }));
    EXPECT_EQ(namesOf(page().calls().value_or(json())), json({"closed"}));
  }
}

TEST_F(PageMessages, BodiesOfTheWrongShapeAreDropped) {
  const auto shown = shownAt(100, 500);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(page().forgetCalls());
  const auto command = extension().command();
  const std::vector<json> bodies = {
      "close",
      json::array({"close"}),
      42,
      nullptr,
      json::object(),
      {{"type", 3}},
      {{"type", nullptr}, {"id", "rain"}},
      {{"type", "Close"}},
      {{"type", "ADD"}, {"id", "rain"}},
      {{"type", "adds"}, {"id", "rain"}},
      {{"type", "clos"}},
      {{"type", "fav "}, {"id", "rain"}},
      {{"kind", "add"}, {"id", "rain"}},
  };
  ASSERT_TRUE(postAndSettle(bodies));
  const auto state = driven().state();
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->visible);
  EXPECT_EQ(state->frame, shown->frame);
  EXPECT_EQ(extension().command(), command);
  EXPECT_EQ(page().calls(), json::array());
}

}  // namespace
}  // namespace e2e
