/*
 * Holds the settings WebView2 reads when an environment is created, as a COM object with one field
 * behind each getter and setter pair. The factory stores the caller's browser arguments and leaves
 * the other settings at their initial values. The text getters share one helper that hands out a
 * fresh copy, so the caller never holds a pointer into this object's strings.
 */
#include "platform/windows/windows_environment_options.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "platform/windows/windows_com_object.h"

namespace platform::windows {

namespace {

// The oldest runtime the web view accepts: the first stable release. A newer
// one only adds what the web view looks for with QueryInterface and does
// without (the transparent background).
constexpr wchar_t kOldestRuntime[] = L"86.0.616.0";

// The runtime frees what the getters hand out, with CoTaskMemFree.
HRESULT copyOut(const wchar_t* text, LPWSTR* value) {
  if (!value) return E_POINTER;
  // Counts the terminating null too: the ten characters of the default version take 11 * 2 = 22
  // bytes.
  std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*value) return E_OUTOFMEMORY;
  std::memcpy(*value, text, bytes);
  return S_OK;
}

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
 public:
  explicit EnvironmentOptions(std::wstring arguments) : arguments_(std::move(arguments)) {}

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    return copyOut(arguments_.c_str(), value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
    // A null pointer is stored as empty text, because assigning null to a std::wstring is
    // undefined.
    arguments_ = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override {
    return copyOut(language_.c_str(), value);
  }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override {
    language_ = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return copyOut(targetVersion_.c_str(), value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
    targetVersion_ = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = allowSingleSignOn_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
    allowSingleSignOn_ = allow;
    return S_OK;
  }

 private:
  std::wstring arguments_;
  std::wstring language_;
  // Set from the start, so the getter reports a version even when the setter is never called.
  std::wstring targetVersion_ = kOldestRuntime;
  BOOL allowSingleSignOn_ = FALSE;
};

}  // namespace

Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> environmentOptions(
    std::wstring additionalBrowserArguments) {
  return makeComObject<EnvironmentOptions>(std::move(additionalBrowserArguments));
}

}  // namespace platform::windows
