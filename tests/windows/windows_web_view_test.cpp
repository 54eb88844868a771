/*
 * Drives the WebView2 view against a fake runtime that records the calls made to it and holds its
 * answers until complete() is run. A test therefore chooses the moment at which the browser, a
 * script or a snapshot is ready, and can look at the state before and after it. Events go the
 * other way: the test raises a message, a navigation or a process failure on the fake, and the
 * view's callbacks write it into the fixture. The fake is shared by the whole process, so it is
 * reset before each test.
 */
#include "platform/windows/windows_web_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/windows_page_scripts.h"
#include "platform/windows/windows_script_result.h"
#include "tests/windows/fake_webview2_runtime.h"
#include "text/windows_text.h"

namespace {

using fake_webview2::runtime;
using platform::EvalResult;

constexpr char kStartScript[] = "window.started = true;";

class WindowsWebView : public testing::Test {
 protected:
  void SetUp() override {
    fake_webview2::reset();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TalloWebViewTest";
    // From the second test on, the class already exists and this call fails; the result is ignored
    // because the first registration still serves.
    RegisterClassW(&windowClass);
    panel_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"TalloWebViewTest", L"", WS_POPUP, 0, 0, 300, 200,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(panel_);
  }
  void TearDown() override {
    // The view goes first, while the window it was created on still exists.
    view_.reset();
    DestroyWindow(panel_);
  }

  // Only asks for the view: the browser is not ready until the test runs complete(). The callbacks
  // hold this fixture's address, so the view must not outlive it.
  void create(bool inspectable = false) {
    platform::WebViewEvents events;
    events.scriptMessage = [this](const std::string& body) { messages_.push_back(body); };
    events.didFinishNavigation = [this] { ++finished_; };
    events.webProcessTerminated = [this] { ++terminated_; };
    view_ = platform::windows::createWebView(panel_, {"zad", inspectable, kStartScript}, events);
  }

  // The page ready: its two start scripts added, nothing else asked yet.
  void createPage() {
    create();
    runtime().complete();
    ASSERT_EQ(runtime().calls.size(), 2u);
    runtime().calls.clear();
  }

  // The callback writes to a local, so the answer has to arrive during complete(), before the
  // return. An empty outcome means that no answer came, which differs from an answer holding an
  // error.
  std::optional<EvalResult> evaluate(const std::string& script) {
    std::optional<EvalResult> outcome;
    view_->evaluate(script, [&](EvalResult result) { outcome = std::move(result); });
    runtime().complete();
    return outcome;
  }

  HWND panel_ = nullptr;
  std::unique_ptr<platform::WebView> view_;
  std::vector<std::string> messages_;
  int finished_ = 0;
  int terminated_ = 0;
};

// A script's addition in the form in which the fake records it.
std::wstring addScript(const std::string& script) { return L"add script " + text::toWide(script); }

TEST_F(WindowsWebView, CallsMadeBeforeThePageExistsWaitForItAndTheLastLoadWins) {
  create();
  view_->loadFile("C:\\old\\tallo.html");
  view_->evaluate("first()");
  view_->loadFile("C:\\sound library\\tallo.html");
  view_->evaluate("second()");
  EXPECT_TRUE(runtime().calls.empty());

  runtime().complete();

  // The start scripts come ahead of everything that waited. The first load is dropped and the last
  // keeps its own place, between first() and second(). Evaluations without a callback are sent as
  // they are, without the wrapper that carries a result back.
  const std::vector<std::wstring> expected{
      addScript(platform::windows::messageHandlerShim("zad")),
      addScript(platform::windows::inMainFrameOnly(kStartScript)),
      L"execute first()",
      L"navigate file:///C:/sound%20library/tallo.html",
      L"execute second()",
  };
  EXPECT_EQ(runtime().calls, expected);
}

// Loaded by the system's conversion, such a path would name another file.
TEST_F(WindowsWebView, APagePathThatIsNotUtf8IsNotLoaded) {
  createPage();
  // The byte FF cannot occur in UTF-8. The good path after it shows that the view still loads
  // pages.
  view_->loadFile("C:\\pages\\\xFF.html");
  view_->loadFile("C:\\pages\\tallo.html");
  runtime().complete();
  EXPECT_EQ(runtime().calls, std::vector<std::wstring>{L"navigate file:///C:/pages/tallo.html"});
}

TEST_F(WindowsWebView, ThePageFillsThePanelOnATransparentBackground) {
  create();
  runtime().complete();

  ASSERT_FALSE(runtime().bounds.empty());
  // A bare popup has no border, so its client area is the full 300 by 200.
  RECT bounds = runtime().bounds.back();
  EXPECT_EQ(bounds.right - bounds.left, 300);
  EXPECT_EQ(bounds.bottom - bounds.top, 200);
  EXPECT_TRUE(runtime().visible);
  ASSERT_TRUE(runtime().background);
  EXPECT_EQ(runtime().background->A, 0);

  // Nothing is called on the view here, and the panel's window class uses DefWindowProcW. The view
  // has to learn of the new size and of the focus from the panel's own messages, which are handled
  // before these calls return.
  SetWindowPos(panel_, nullptr, 0, 0, 420, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  bounds = runtime().bounds.back();
  EXPECT_EQ(bounds.right - bounds.left, 420);
  EXPECT_EQ(bounds.bottom - bounds.top, 260);

  SendMessageW(panel_, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(runtime().focusMoves, 1);
}

TEST_F(WindowsWebView, DeveloperToolsAndContextMenusOnlyWhenInspectable) {
  for (bool inspectable : {false, true}) {
    SCOPED_TRACE(inspectable);
    // Clears the settings recorded in the previous round, so that they cannot pass for this one's.
    fake_webview2::reset();
    create(inspectable);
    runtime().complete();
    EXPECT_EQ(runtime().devTools, inspectable);
    EXPECT_EQ(runtime().contextMenus, inspectable);
    EXPECT_EQ(runtime().statusBar, false);
    EXPECT_EQ(runtime().zoomControl, false);
  }
}

TEST_F(WindowsWebView, TheBrowserReadsFileUrlsAndKeepsItsProfileInLocalAppData) {
  create();
  runtime().complete();
  EXPECT_NE(runtime().browserArguments.find(L"--allow-file-access-from-files"), std::wstring::npos);
  const std::wstring folder = L"\\Tallo\\WebView2";
  // Without this check, a shorter folder name would make the unsigned subtraction below wrap
  // round.
  ASSERT_GE(runtime().userDataFolder.size(), folder.size());
  EXPECT_EQ(runtime().userDataFolder.substr(runtime().userDataFolder.size() - folder.size()),
            folder);
  EXPECT_NE(GetFileAttributesW(runtime().userDataFolder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WindowsWebView, MessagesAndSuccessfulLoadsAreReported) {
  createPage();
  runtime().postMessage(L"{\"cmd\":\"h\u00e9\"}");
  // An empty message is still a message: the shim posts one for a body that has no JSON text.
  runtime().postMessage(L"");
  runtime().finishNavigation(true);
  runtime().finishNavigation(false);

  EXPECT_EQ(messages_, (std::vector<std::string>{"{\"cmd\":\"h\xC3\xA9\"}", ""}));
  // Two navigations ended, but the failed one is not counted.
  EXPECT_EQ(finished_, 1);
}

TEST_F(WindowsWebView, EvaluationsGiveTheUnwrappedResult) {
  createPage();
  // Used in order, one for each evaluation below. The last, nullopt, makes the runtime itself
  // fail, which must come back as an error and not as a script without a value.
  runtime().scriptResults = {L"\"v2\"", L"\"eTypeError%3A%20x\"", L"\"u\"", std::nullopt};

  std::optional<EvalResult> value = evaluate("1 + 1");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->result, "2");
  EXPECT_FALSE(value->error);
  EXPECT_EQ(runtime().calls.back(),
            L"execute " + text::toWide(platform::windows::evaluationScript("1 + 1")));

  std::optional<EvalResult> thrown = evaluate("boom()");
  ASSERT_TRUE(thrown);
  EXPECT_FALSE(thrown->result);
  EXPECT_EQ(thrown->error, "TypeError: x");

  std::optional<EvalResult> nothing = evaluate("undefined");
  ASSERT_TRUE(nothing);
  EXPECT_FALSE(nothing->result);
  EXPECT_FALSE(nothing->error);

  std::optional<EvalResult> failed = evaluate("anything");
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->result);
  EXPECT_TRUE(failed->error);
}

TEST_F(WindowsWebView, SnapshotsAreThePngBytesOrNothing) {
  createPage();
  // The outer optional tells whether the callback ran, the inner one whether it was given an
  // image.
  std::optional<std::optional<std::vector<std::uint8_t>>> png;
  view_->snapshotPng([&](std::optional<std::vector<std::uint8_t>> bytes) { png = bytes; });
  runtime().complete();
  ASSERT_TRUE(png);
  ASSERT_TRUE(*png);
  EXPECT_EQ(std::string((*png)->begin(), (*png)->end()), "\x89PNG image");
  EXPECT_EQ(runtime().calls.back(), L"capture png");

  runtime().refuseCapture = true;
  // Emptied so that the first answer cannot be taken for the second.
  png.reset();
  view_->snapshotPng([&](std::optional<std::vector<std::uint8_t>> bytes) { png = bytes; });
  runtime().complete();
  ASSERT_TRUE(png);
  EXPECT_FALSE(*png);
}

// A renderer that hangs counts as ended, like one that exited. The loss of a child frame's
// renderer, the GPU process or a utility process leaves the page in place and is not reported.
TEST_F(WindowsWebView, OnlyTheEndOfThePagesProcessIsReported) {
  const struct {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
    int reported;
  } cases[] = {
      {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, 1},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, 1},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, 0},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, 0},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED, 0},
  };
  createPage();
  for (const auto& failure : cases) {
    SCOPED_TRACE(failure.kind);
    terminated_ = 0;
    runtime().failProcess(failure.kind);
    EXPECT_EQ(terminated_, failure.reported);
  }
  // None of these failures starts another browser; that is left to the end of the browser process
  // itself.
  EXPECT_EQ(runtime().environmentsCreated, 1);
}

// The controller loads the page again when told the page is gone; the load
// waits for the new browser.
TEST_F(WindowsWebView, AfterTheBrowserEndedItIsStartedAgainAndThePageReloadWaitsForIt) {
  createPage();
  runtime().failProcess(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  EXPECT_EQ(terminated_, 1);
  view_->loadFile("C:\\pages\\tallo.html");
  view_->evaluate("after()");
  // The view has already been told that the browser is gone, so both calls wait instead of going
  // to the old page.
  EXPECT_TRUE(runtime().calls.empty());

  runtime().complete();

  EXPECT_EQ(runtime().environmentsCreated, 2);
  // The new browser knows nothing of the old one's scripts, so both are added again before the
  // page loads.
  const std::vector<std::wstring> expected{
      addScript(platform::windows::messageHandlerShim("zad")),
      addScript(platform::windows::inMainFrameOnly(kStartScript)),
      L"navigate file:///C:/pages/tallo.html",
      L"execute after()",
  };
  EXPECT_EQ(runtime().calls, expected);
}

// A reply the ended browser owed comes as a failure, once.
TEST_F(WindowsWebView, ScriptsAndSnapshotsInFlightWhenTheBrowserEndsAreAnsweredAsFailures) {
  createPage();
  std::vector<EvalResult> results;
  std::vector<std::optional<std::vector<std::uint8_t>>> images;
  view_->evaluate("slow()", [&](EvalResult result) { results.push_back(result); });
  view_->snapshotPng([&](std::optional<std::vector<std::uint8_t>> png) { images.push_back(png); });
  // The browser ends before complete(), while both requests are still open. Running complete()
  // afterwards gives any late reply its chance, and the sizes of one below show that neither
  // callback is called twice.
  runtime().failProcess(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
  runtime().complete();

  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].result);
  EXPECT_TRUE(results[0].error);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_FALSE(images[0]);
}

TEST_F(WindowsWebView, WithoutARuntimeEveryCallIsAnsweredAsAFailure) {
  // Set before create(), which is what asks for the environment.
  runtime().refuseEnvironment = true;
  create();
  int answers = 0;
  auto expectFailure = [&](EvalResult result) {
    ++answers;
    EXPECT_FALSE(result.result);
    EXPECT_TRUE(result.error);
  };
  auto expectNoImage = [&](std::optional<std::vector<std::uint8_t>> png) {
    ++answers;
    EXPECT_FALSE(png);
  };
  view_->loadFile("C:\\pages\\tallo.html");
  view_->evaluate("kept()", expectFailure);
  view_->snapshotPng(expectNoImage);
  runtime().complete();
  // Calls made before the failure is known are kept, then answered when it arrives.
  EXPECT_EQ(answers, 2);

  view_->evaluate("later()", expectFailure);
  view_->snapshotPng(expectNoImage);
  view_->evaluate("dropped()");
  view_->loadFile("C:\\pages\\tallo.html");
  // From then on the answers come at once, without complete(), so the count goes from 2 to 4. The
  // load and the evaluation without a callback have nobody to tell and are dropped.
  EXPECT_EQ(answers, 4);
  EXPECT_TRUE(runtime().calls.empty());
}

TEST_F(WindowsWebView, NothingIsReportedOnceTheViewIsGone) {
  createPage();
  view_.reset();
  // createPage() cleared the earlier calls, so closing is the one thing that destroying the view
  // asks of the runtime.
  EXPECT_EQ(runtime().calls, (std::vector<std::wstring>{L"close"}));
  // The fake can still raise events after the close; none may reach the callbacks of a view that
  // is gone.
  runtime().postMessage(L"late");
  runtime().finishNavigation(true);
  runtime().failProcess(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(finished_, 0);
  EXPECT_EQ(terminated_, 0);
}

}  // namespace
