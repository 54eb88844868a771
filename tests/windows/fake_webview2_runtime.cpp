/*
 * Records what the web view asks of WebView2 in one shared Runtime and answers through small COM
 * objects, in which methods outside the tests' needs return E_NOTIMPL. Creating an environment
 * queues a completion that hands out an Environment; asking that for a controller queues another,
 * which builds the Page and its Controller. Queued completions wait for Runtime::complete(), while
 * postMessage, finishNavigation and failProcess invoke the stored event handlers at once, so the
 * handler must have been added first. The objects look up the current Runtime on each call, so one
 * that outlives reset() writes into the new Runtime.
 */
#include "tests/windows/fake_webview2_runtime.h"

#include <cstring>
#include <memory>
#include <utility>

#include "platform/windows/windows_com_object.h"

namespace fake_webview2 {

namespace {

using Microsoft::WRL::ComPtr;
using platform::windows::ComObject;
using platform::windows::makeComObject;

// Made at start-up, so runtime() and the exported entry point have a Runtime to use before the
// first reset().
std::unique_ptr<Runtime> current = std::make_unique<Runtime>();

// A reference of our own to what the web view handed over.
template <typename Interface>
ComPtr<Interface> held(Interface* object) {
  // Building a ComPtr from a raw pointer adds a reference, so a queued completion keeps its
  // handler or stream alive after the caller has released its own.
  return ComPtr<Interface>(object);
}

// Overrides a placeholder method declared without parameters. The slot numbers count from 0 within
// the interface: in Page, get_Settings is 0 and Navigate is 2, which is why the names around them
// are slot1 and slot3.
#define NOT_CALLED(method) \
  HRESULT STDMETHODCALLTYPE method() override { return E_NOTIMPL; }

// Accepts the four switches that Runtime has a field for. Those fields are optionals, so a test
// can tell a switch never set from one set to false. The object has no state of its own, so
// get_Settings can make a new one for each call.
class Settings final : public ComObject<ICoreWebView2Settings> {
 public:
  HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL enabled) override {
    current->statusBar = enabled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) override {
    current->devTools = enabled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) override {
    current->contextMenus = enabled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) override {
    current->zoomControl = enabled;
    return S_OK;
  }
};

class MessageArgs final : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  explicit MessageArgs(std::wstring text) : text_(std::move(text)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
    // The extra character is the terminating null: "hi" takes 3 characters, 6 bytes with Windows'
    // two-byte wchar_t. The memory comes from CoTaskMemAlloc because the receiver frees it with
    // CoTaskMemFree.
    std::size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
    *text = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(*text, text_.c_str(), bytes);
    return S_OK;
  }

 private:
  std::wstring text_;
};

class NavigationArgs final : public ComObject<ICoreWebView2NavigationCompletedEventArgs> {
 public:
  explicit NavigationArgs(bool success) : success_(success) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* success) override {
    *success = success_;
    return S_OK;
  }

 private:
  bool success_;
};

class ProcessFailedArgs final : public ComObject<ICoreWebView2ProcessFailedEventArgs> {
 public:
  explicit ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
    *kind = kind_;
    return S_OK;
  }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

// Bytes that stand for a PNG image.
constexpr char kImage[] = "\x89PNG image";

class Page final : public ComObject<ICoreWebView2> {
 public:
  // Detach gives up the new object's reference without releasing it, so it passes to the caller,
  // who must release it.
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
    *settings = makeComObject<Settings>().Detach();
    return S_OK;
  }
  NOT_CALLED(slot1_get_Source)
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    // The end-to-end loader DLL counts the calls that start with "navigate " to know how many
    // navigations to complete, so the prefix must stay the same in both places. No completion is
    // queued: a navigation ends when finishNavigation() is called.
    current->calls.push_back(std::wstring(L"navigate ") + uri);
    return S_OK;
  }
  NOT_CALLED(slot3_NavigateToString)
  NOT_CALLED(slot4_add_NavigationStarting)
  NOT_CALLED(slot5_remove_NavigationStarting)
  NOT_CALLED(slot6_add_ContentLoading)
  NOT_CALLED(slot7_remove_ContentLoading)
  NOT_CALLED(slot8_add_SourceChanged)
  NOT_CALLED(slot9_remove_SourceChanged)
  NOT_CALLED(slot10_add_HistoryChanged)
  NOT_CALLED(slot11_remove_HistoryChanged)
  HRESULT STDMETHODCALLTYPE
  add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                          EventRegistrationToken* token) override {
    // There is room for one handler per event, so adding a second replaces the first. The ComPtr
    // takes a reference, which lasts until then or until the Runtime is destroyed.
    current->onNavigationCompleted = handler;
    // Fixed tokens, 1 to 3, tell the three events apart; nothing here looks them up.
    token->value = 1;
    return S_OK;
  }
  NOT_CALLED(slot13_remove_NavigationCompleted)
  NOT_CALLED(slot14_add_FrameNavigationStarting)
  NOT_CALLED(slot15_remove_FrameNavigationStarting)
  NOT_CALLED(slot16_add_FrameNavigationCompleted)
  NOT_CALLED(slot17_remove_FrameNavigationCompleted)
  NOT_CALLED(slot18_add_ScriptDialogOpening)
  NOT_CALLED(slot19_remove_ScriptDialogOpening)
  NOT_CALLED(slot20_add_PermissionRequested)
  NOT_CALLED(slot21_remove_PermissionRequested)
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                              EventRegistrationToken* token) override {
    current->onProcessFailed = handler;
    token->value = 2;
    return S_OK;
  }
  NOT_CALLED(slot23_remove_ProcessFailed)
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    current->calls.push_back(std::wstring(L"add script ") + script);
    // Queued, not invoked here, so the web view sees the call return before its handler runs. The
    // script is recorded but not run.
    current->completions.push_back(
        [handler = held(handler)] { handler->Invoke(S_OK, L"script id"); });
    return S_OK;
  }
  NOT_CALLED(slot25_RemoveScriptToExecuteOnDocumentCreated)
  HRESULT STDMETHODCALLTYPE
  ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
    current->calls.push_back(std::wstring(L"execute ") + script);
    // A script with no result lined up answers "null". An entry is used once, and an empty one
    // makes the script fail: with {L"1", nullopt}, three calls give "1", then E_FAIL with a null
    // pointer, then "null".
    std::optional<std::wstring> result = L"null";
    if (!current->scriptResults.empty()) {
      result = current->scriptResults.front();
      current->scriptResults.erase(current->scriptResults.begin());
    }
    // The result was taken when the script was asked for, so results pair with calls whatever is
    // lined up later. The lambda holds its own copy, which keeps c_str() valid throughout Invoke.
    current->completions.push_back([handler = held(handler), result] {
      handler->Invoke(result ? S_OK : E_FAIL, result ? result->c_str() : nullptr);
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* stream,
                 ICoreWebView2CapturePreviewCompletedHandler* handler) override {
    current->calls.push_back(format == COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG
                                 ? L"capture png"
                                 : L"capture other");
    // refuseCapture is read now, so changing it before complete() does not affect this capture.
    current->completions.push_back(
        [stream = held(stream), handler = held(handler), refuse = current->refuseCapture] {
          if (refuse) {
            handler->Invoke(E_FAIL);
            return;
          }
          ULONG written = 0;
          // sizeof counts the literal's closing null, so 10 of its 11 bytes are written. The write
          // comes before Invoke because the handler may read the stream as soon as it is told of
          // success.
          stream->Write(kImage, sizeof kImage - 1, &written);
          handler->Invoke(S_OK);
        });
    return S_OK;
  }
  NOT_CALLED(slot28_Reload)
  NOT_CALLED(slot29_PostWebMessageAsJson)
  NOT_CALLED(slot30_PostWebMessageAsString)
  HRESULT STDMETHODCALLTYPE
  add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                         EventRegistrationToken* token) override {
    current->onMessage = handler;
    token->value = 3;
    return S_OK;
  }
};

class Controller final : public ComObject<ICoreWebView2Controller2, ICoreWebView2Controller> {
 public:
  // The page is the one also kept in Runtime::page, so the sender passed to event handlers is the
  // same object that get_CoreWebView2 hands out.
  explicit Controller(ComPtr<ICoreWebView2> page) : page_(std::move(page)) {}
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    current->visible = visible;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    // Bounds are kept as a history, whereas visible and background hold just the latest value.
    current->bounds.push_back(bounds);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override { return E_NOTIMPL; }
  NOT_CALLED(slot6_add_ZoomFactorChanged)
  NOT_CALLED(slot7_remove_ZoomFactorChanged)
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
    ++current->focusMoves;
    return S_OK;
  }
  NOT_CALLED(slot10_add_MoveFocusRequested)
  NOT_CALLED(slot11_remove_MoveFocusRequested)
  NOT_CALLED(slot12_add_GotFocus)
  NOT_CALLED(slot13_remove_GotFocus)
  NOT_CALLED(slot14_add_LostFocus)
  NOT_CALLED(slot15_remove_LostFocus)
  NOT_CALLED(slot16_add_AcceleratorKeyPressed)
  NOT_CALLED(slot17_remove_AcceleratorKeyPressed)
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Close() override {
    // Goes into the same list as the page's calls, so a test can check its place among them.
    // Closing drops neither the handlers nor the completions still held.
    current->calls.push_back(L"close");
    return S_OK;
  }
  // The temporary copy adds a reference and Detach passes that one to the caller. Detaching page_
  // itself would leave the controller without its page.
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** page) override {
    *page = ComPtr<ICoreWebView2>(page_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override {
    current->background = color;
    return S_OK;
  }

 private:
  ComPtr<ICoreWebView2> page_;
};

class Environment final : public ComObject<ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    // The page is made when the completion runs, so Runtime::page is null until then, and a later
    // controller replaces it. Get() only lends the controller: it is released after Invoke unless
    // the handler took a reference.
    current->completions.push_back([handler = held(handler)] {
      current->page = makeComObject<Page>();
      handler->Invoke(S_OK, makeComObject<Controller>(current->page).Get());
    });
    return S_OK;
  }
};

}  // namespace

// The reference is good until the next reset(), which destroys the Runtime it refers to.
Runtime& runtime() { return *current; }

// Completions not yet run go with the old Runtime without being invoked, and its handlers and page
// are released. Not to be called from within a completion, since complete() still reads the old
// Runtime.
void reset() { current = std::make_unique<Runtime>(); }

void Runtime::complete() {
  while (!completions.empty()) {
    // The list is taken out before it is run, because a completion may queue more and would
    // otherwise grow the vector being walked. Creating an environment takes two rounds when its
    // handler asks for a controller: the first runs the environment's completion, the second the
    // controller's.
    std::vector<std::function<void()>> now = std::exchange(completions, {});
    for (auto& completion : now) completion();
  }
}

void Runtime::postMessage(const std::wstring& text) {
  onMessage->Invoke(page.Get(), makeComObject<MessageArgs>(text).Get());
}

void Runtime::finishNavigation(bool success) {
  onNavigationCompleted->Invoke(page.Get(), makeComObject<NavigationArgs>(success).Get());
}

// The browser's end loses the completions it still held.
void Runtime::failProcess(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  // Other kinds of failure leave the queue alone. Clearing comes before the handler runs, so
  // whatever the handler asks for in response stays queued.
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) completions.clear();
  onProcessFailed->Invoke(page.Get(), makeComObject<ProcessFailedArgs>(kind).Get());
}

}  // namespace fake_webview2

// Found by the stand-in WebView2Loader.dll in the program that loaded it.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    FakeCreateCoreWebView2EnvironmentWithOptions(
        PCWSTR, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  using fake_webview2::current;
  // Counted before any refusal, so a refused attempt followed by a retry gives 2.
  ++current->environmentsCreated;
  // A null folder is recorded as an empty string, since a wstring cannot be assigned from a null
  // pointer.
  current->userDataFolder = userDataFolder ? userDataFolder : L"";
  LPWSTR arguments = nullptr;
  // The arguments are copied during the call, so the options need not outlive it, and the string
  // handed back is freed here. Without options, browserArguments keeps its earlier value.
  if (options && SUCCEEDED(options->get_AdditionalBrowserArguments(&arguments))) {
    current->browserArguments = arguments;
    CoTaskMemFree(arguments);
  }
  // A refusal also arrives through the handler: the call itself returns S_OK either way. The
  // choice is fixed here, at the time of the call.
  current->completions.push_back([handler = fake_webview2::held(handler),
                                  refuse = current->refuseEnvironment] {
    if (refuse)
      handler->Invoke(E_FAIL, nullptr);
    else
      handler->Invoke(S_OK, platform::windows::makeComObject<fake_webview2::Environment>().Get());
  });
  return S_OK;
}
