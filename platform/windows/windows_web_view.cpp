#include "platform/windows/windows_web_view.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/windows_com_callback.h"
#include "platform/windows/windows_environment_options.h"
#include "platform/windows/windows_page_scripts.h"
#include "platform/windows/windows_script_result.h"
#include "platform/windows/windows_webview2.h"
#include "text/windows_text.h"

namespace platform::windows {

namespace {

using Microsoft::WRL::ComPtr;
using Png = std::vector<std::uint8_t>;
using EvalDone = std::function<void(EvalResult)>;
using SnapshotDone = std::function<void(std::optional<Png>)>;
// A call made before the page exists: run with the page once it does, or
// with none when there will never be one.
using PendingCall = std::function<void(ICoreWebView2* page)>;

constexpr UINT_PTR kPanelSubclass = 0x7a11;
constexpr char kNoPage[] = "there is no page: WebView2 did not start";
constexpr char kNotEvaluated[] = "the script was not evaluated";

// The page is a file and reads the sound files beside the library by file
// URLs, as on the other platforms, so it is loaded from a file URL (a virtual
// host would give it an https origin, from which file URLs are refused), and
// file URLs may fetch one another. Sounds start without a click, as the page
// plays them on the keyboard's behalf.
constexpr wchar_t kBrowserArguments[] =
    L"--allow-file-access-from-files --autoplay-policy=no-user-gesture-required";

std::wstring executableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The package ships the loader beside the executable; elsewhere only the
// system's safe search path is tried (never the current directory).
CreateEnvironmentWithOptions findLoader() {
  HMODULE loader = LoadLibraryW((executableFolder() + L"WebView2Loader.dll").c_str());
  if (!loader)
    loader = LoadLibraryExW(L"WebView2Loader.dll", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!loader) return nullptr;
  return reinterpret_cast<CreateEnvironmentWithOptions>(
      reinterpret_cast<void*>(GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")));
}

// The browser's profile (megabytes of cache) stays out of the data directory,
// which is the extension's exchange folder and may be cleared by it: one
// folder per user under the local application data, shared by every run.
std::wstring userDataFolder() {
  PWSTR localAppData = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &localAppData)))
    return {};
  std::wstring folder = std::wstring(localAppData) + L"\\Tallo";
  CoTaskMemFree(localAppData);
  CreateDirectoryW(folder.c_str(), nullptr);
  folder += L"\\WebView2";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// A relative path is taken from the current directory, as elsewhere. A path
// that is not UTF-8 gives no URL, as the file layer opens no file by it.
std::optional<std::wstring> fileUrl(const std::string& path) {
  std::optional<std::wstring> wide = text::widePath(path);
  if (!wide) return std::nullopt;
  DWORD length = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::wstring absolute(length, L'\0');
  length = GetFullPathNameW(wide->c_str(), length, absolute.data(), nullptr);
  absolute.resize(length);
  // Room for every character escaped, and the scheme.
  std::wstring url(absolute.size() * 3 + 16, L'\0');
  DWORD urlLength = DWORD(url.size());
  if (FAILED(UrlCreateFromPathW(absolute.c_str(), url.data(), &urlLength, 0))) return std::nullopt;
  url.resize(urlLength);
  return url;
}

std::optional<Png> streamBytes(IStream* stream) {
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart == 0)
    return std::nullopt;
  Png png(std::size_t(stat.cbSize.QuadPart));
  LARGE_INTEGER start{};
  ULONG read = 0;
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      FAILED(stream->Read(png.data(), ULONG(png.size()), &read)))
    return std::nullopt;
  png.resize(read);
  return png;
}

// A reply given exactly once, whether WebView2 calls back or refuses the call
// at once.
template <typename Value>
class Reply {
 public:
  explicit Reply(std::function<void(Value)> done)
      : done_(std::make_shared<std::function<void(Value)>>(std::move(done))) {}
  void operator()(Value value) const {
    if (!*done_) return;
    auto done = std::exchange(*done_, nullptr);
    done(std::move(value));
  }
  bool given() const { return !*done_; }

 private:
  std::shared_ptr<std::function<void(Value)>> done_;
};

class Page : public std::enable_shared_from_this<Page> {
 public:
  Page(HWND panel, const WebViewConfig& config, WebViewEvents events)
      : panel_(panel), config_(config), events_(std::move(events)) {}

  void start() {
    createEnvironment_ = findLoader();
    SetWindowSubclass(panel_, onPanelMessage, kPanelSubclass, DWORD_PTR(this));
    createEnvironment();
  }

  void close() {
    RemoveWindowSubclass(panel_, onPanelMessage, kPanelSubclass);
    if (controller_) controller_->Close();
    webView_.Reset();
    controller_.Reset();
    environment_.Reset();
  }

  void loadFile(const std::string& path) {
    std::optional<std::wstring> url = fileUrl(path);
    if (!url) return;
    whenReady(
        [url = std::move(*url)](ICoreWebView2* page) {
          if (page) page->Navigate(url.c_str());
        },
        true);
  }

  void evaluate(const std::string& script) {
    whenReady([script = text::toWide(script)](ICoreWebView2* page) {
      if (!page) return;
      // The reference does not say that the handler may be left out.
      page->ExecuteScript(
          script.c_str(),
          comCallback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) {
            return S_OK;
          }).Get());
    });
  }

  void evaluate(const std::string& script, EvalDone done) {
    whenReady([this, script = text::toWide(evaluationScript(script)),
               reply = Reply<EvalResult>(std::move(done))](ICoreWebView2* page) {
      if (!page) return reply({std::nullopt, kNoPage});
      auto finished = comCallback<ICoreWebView2ExecuteScriptCompletedHandler>(
          [reply](HRESULT error, LPCWSTR resultJson) {
            reply(SUCCEEDED(error) && resultJson ? evaluationResult(text::toUtf8(resultJson))
                                                 : EvalResult{std::nullopt, kNotEvaluated});
            return S_OK;
          });
      if (FAILED(page->ExecuteScript(script.c_str(), finished.Get())))
        reply({std::nullopt, kNotEvaluated});
      else
        awaited(reply, EvalResult{std::nullopt, kNotEvaluated});
    });
  }

  void snapshotPng(SnapshotDone done) {
    whenReady([this, reply = Reply<std::optional<Png>>(std::move(done))](ICoreWebView2* page) {
      ComPtr<IStream> stream;
      if (!page || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return reply(std::nullopt);
      auto finished =
          comCallback<ICoreWebView2CapturePreviewCompletedHandler>([reply, stream](HRESULT error) {
            reply(SUCCEEDED(error) ? streamBytes(stream.Get()) : std::nullopt);
            return S_OK;
          });
      if (FAILED(page->CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG, stream.Get(),
                                      finished.Get())))
        reply(std::nullopt);
      else
        awaited(reply, std::optional<Png>());
    });
  }

 private:
  enum class State { starting, ready, unavailable };

  // Runs the call now, keeps it until the page exists, or, when it never
  // will, runs it without one. Of the page loads kept, only the last counts.
  void whenReady(PendingCall call, bool isLoad = false) {
    if (state_ == State::ready) return call(webView_.Get());
    if (state_ == State::unavailable) return call(nullptr);
    if (isLoad) std::erase_if(pending_, [](const Pending& kept) { return kept.isLoad; });
    pending_.push_back({isLoad, std::move(call)});
  }

  void runPending(ICoreWebView2* page) {
    std::vector<Pending> pending = std::exchange(pending_, {});
    for (Pending& kept : pending) kept.call(page);
  }

  // A reply the page still owes, given `failure` if the browser ends first:
  // its completions are lost with it.
  template <typename Value>
  void awaited(const Reply<Value>& reply, Value failure) {
    std::erase_if(owed_, [](const Owed& owed) { return owed.given(); });
    owed_.push_back({[reply] { return reply.given(); },
                     [reply, failure = std::move(failure)] { reply(failure); }});
  }

  void giveUp() {
    state_ = State::unavailable;
    runPending(nullptr);
  }

  // The transparent background is asked for here as well: set through the
  // controller alone, it comes after a first white frame.
  void createEnvironment() {
    state_ = State::starting;
    if (!createEnvironment_) return giveUp();
    SetEnvironmentVariableW(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", L"0");
    std::weak_ptr<Page> page = weak_from_this();
    auto created = comCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [page](HRESULT error, ICoreWebView2Environment* environment) {
          if (auto self = page.lock()) self->environmentCreated(error, environment);
          return S_OK;
        });
    std::wstring folder = userDataFolder();
    HRESULT result = createEnvironment_(nullptr, folder.empty() ? nullptr : folder.c_str(),
                                        environmentOptions(kBrowserArguments).Get(), created.Get());
    if (FAILED(result)) giveUp();
  }

  void environmentCreated(HRESULT error, ICoreWebView2Environment* environment) {
    if (FAILED(error) || !environment) return giveUp();
    environment_ = environment;
    std::weak_ptr<Page> page = weak_from_this();
    auto created = comCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [page](HRESULT error, ICoreWebView2Controller* controller) {
          if (auto self = page.lock()) self->controllerCreated(error, controller);
          return S_OK;
        });
    if (FAILED(environment_->CreateCoreWebView2Controller(panel_, created.Get()))) giveUp();
  }

  void controllerCreated(HRESULT error, ICoreWebView2Controller* controller) {
    if (FAILED(error) || !controller) return giveUp();
    controller_ = controller;
    if (FAILED(controller_->get_CoreWebView2(&webView_)) || !webView_) return giveUp();
    ComPtr<ICoreWebView2Controller2> withBackground;
    if (SUCCEEDED(controller_->QueryInterface(IID_PPV_ARGS(&withBackground))))
      withBackground->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{0, 0, 0, 0});
    fitToPanel();
    controller_->put_IsVisible(TRUE);
    configureSettings();
    listen();
    addStartScripts();
  }

  void configureSettings() {
    ComPtr<ICoreWebView2Settings> settings;
    if (FAILED(webView_->get_Settings(&settings))) return;
    settings->put_AreDefaultContextMenusEnabled(config_.inspectable);
    settings->put_AreDevToolsEnabled(config_.inspectable);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
  }

  void listen() {
    std::weak_ptr<Page> page = weak_from_this();
    EventRegistrationToken token;
    webView_->add_WebMessageReceived(
        comCallback<ICoreWebView2WebMessageReceivedEventHandler>(
            [page](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
              if (auto self = page.lock()) self->onMessage(args);
              return S_OK;
            })
            .Get(),
        &token);
    webView_->add_NavigationCompleted(
        comCallback<ICoreWebView2NavigationCompletedEventHandler>(
            [page](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
              if (auto self = page.lock()) self->onNavigationCompleted(args);
              return S_OK;
            })
            .Get(),
        &token);
    webView_->add_ProcessFailed(
        comCallback<ICoreWebView2ProcessFailedEventHandler>(
            [page](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
              if (auto self = page.lock()) self->onProcessFailed(args);
              return S_OK;
            })
            .Get(),
        &token);
  }

  // The page exists once its start scripts are in place, so that the first
  // page loaded already has them.
  void addStartScripts() {
    std::vector<std::string> scripts{messageHandlerShim(config_.messageHandler)};
    if (!config_.startScript.empty()) scripts.push_back(inMainFrameOnly(config_.startScript));
    auto left = std::make_shared<std::size_t>(scripts.size());
    std::weak_ptr<Page> page = weak_from_this();
    for (const std::string& script : scripts) {
      auto added = comCallback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
          [page, left](HRESULT, LPCWSTR) {
            if (--*left > 0) return S_OK;
            if (auto self = page.lock()) self->becomeReady();
            return S_OK;
          });
      if (FAILED(webView_->AddScriptToExecuteOnDocumentCreated(text::toWide(script).c_str(),
                                                               added.Get())) &&
          --*left == 0)
        becomeReady();
    }
  }

  void becomeReady() {
    if (!webView_) return;
    state_ = State::ready;
    runPending(webView_.Get());
  }

  // The shim posts the body's JSON text as a string.
  void onMessage(ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR message = nullptr;
    std::string body;
    if (SUCCEEDED(args->TryGetWebMessageAsString(&message)) && message)
      body = text::toUtf8(message);
    CoTaskMemFree(message);
    if (events_.scriptMessage) events_.scriptMessage(body);
  }

  // As on Linux, only a load that succeeded counts: a failed one shows
  // WebView2's error page, which would pass for ours.
  void onNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* args) {
    BOOL success = FALSE;
    if (FAILED(args->get_IsSuccess(&success)) || !success) return;
    if (events_.didFinishNavigation) events_.didFinishNavigation();
  }

  // The page's process ended or hangs: the page is gone either way, and
  // loading it again starts a new one. When the browser process itself ended,
  // the environment, the controller and the page went with it: they are made
  // again, and the calls made meanwhile (the page's reload among them) wait
  // for them.
  void onProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
    if (FAILED(args->get_ProcessFailedKind(&kind))) return;
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
      webView_.Reset();
      controller_.Reset();
      environment_.Reset();
      for (Owed& owed : std::exchange(owed_, {})) owed.fail();
      createEnvironment();
    } else if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
               kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
      return;
    }
    if (events_.webProcessTerminated) events_.webProcessTerminated();
  }

  void fitToPanel() {
    RECT bounds;
    if (controller_ && GetClientRect(panel_, &bounds)) controller_->put_Bounds(bounds);
  }

  static LRESULT CALLBACK onPanelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* page = reinterpret_cast<Page*>(self);
    if (message == WM_SIZE) page->fitToPanel();
    if (message == WM_SETFOCUS && page->controller_)
      page->controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    return DefSubclassProc(window, message, wParam, lParam);
  }

  struct Pending {
    bool isLoad;
    PendingCall call;
  };
  struct Owed {
    std::function<bool()> given;
    std::function<void()> fail;
  };

  HWND panel_;
  WebViewConfig config_;
  WebViewEvents events_;
  CreateEnvironmentWithOptions createEnvironment_ = nullptr;
  State state_ = State::starting;
  std::vector<Pending> pending_;
  std::vector<Owed> owed_;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> webView_;
};

class WebView final : public platform::WebView {
 public:
  explicit WebView(std::shared_ptr<Page> page) : page_(std::move(page)) {}
  ~WebView() override { page_->close(); }
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  void loadFile(const std::string& path) override { page_->loadFile(path); }
  void evaluate(const std::string& script) override { page_->evaluate(script); }
  void evaluate(const std::string& script, EvalDone done) override {
    page_->evaluate(script, std::move(done));
  }
  void snapshotPng(SnapshotDone done) override { page_->snapshotPng(std::move(done)); }

 private:
  std::shared_ptr<Page> page_;
};

}  // namespace

// WebView2 runs its callbacks on the thread that created it, which must be a
// single-threaded COM apartment: the main thread.
std::unique_ptr<platform::WebView> createWebView(HWND panel, const WebViewConfig& config,
                                                 WebViewEvents events) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  auto page = std::make_shared<Page>(panel, config, std::move(events));
  page->start();
  return std::make_unique<WebView>(std::move(page));
}

}  // namespace platform::windows
