#pragma once

// A WebView2 completion or event handler made from a function: the handler
// interface's IUnknown around a std::function (mingw-w64 has no WRL
// Callback). The object lives as long as someone holds a reference.

#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <utility>

#include "platform/windows/windows_webview2.h"

namespace platform::windows {

template <typename Interface, typename Invoke = decltype(&Interface::Invoke)>
class ComCallback;

// Windows' x64 calling convention is the same for every function, so the
// method's type needs no __stdcall to match.
template <typename Interface, typename Class, typename... Args>
class ComCallback<Interface, HRESULT (Class::*)(Args...)> final : public Interface {
 public:
  explicit ComCallback(std::function<HRESULT(Args...)> invoke) : invoke_(std::move(invoke)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == __uuidof(Interface) || iid == __uuidof(IUnknown)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

 private:
  std::atomic<ULONG> references_{1};
  std::function<HRESULT(Args...)> invoke_;
};

// A new handler of `Interface` that calls `invoke` with Invoke's arguments.
template <typename Interface, typename Function>
Microsoft::WRL::ComPtr<Interface> comCallback(Function invoke) {
  Microsoft::WRL::ComPtr<Interface> handler;
  handler.Attach(new ComCallback<Interface>(std::move(invoke)));
  return handler;
}

}  // namespace platform::windows
