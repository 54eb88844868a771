#pragma once

// A WebView2 completion or event handler made from a function (mingw-w64 has
// no WRL Callback). The object lives as long as someone holds a reference.

#include <wrl/client.h>

#include <functional>
#include <utility>

#include "platform/windows/windows_com_object.h"
#include "platform/windows/windows_webview2.h"

namespace platform::windows {

template <typename Interface, typename Invoke = decltype(&Interface::Invoke)>
class ComCallback;

// Windows' x64 calling convention is the same for every function, so the
// method's type needs no __stdcall to match.
template <typename Interface, typename Class, typename... Args>
class ComCallback<Interface, HRESULT (Class::*)(Args...)> final : public ComObject<Interface> {
 public:
  explicit ComCallback(std::function<HRESULT(Args...)> invoke) : invoke_(std::move(invoke)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

 private:
  std::function<HRESULT(Args...)> invoke_;
};

// A new handler of `Interface` that calls `invoke` with Invoke's arguments.
template <typename Interface, typename Function>
Microsoft::WRL::ComPtr<Interface> comCallback(Function invoke) {
  return makeComObject<ComCallback<Interface>>(std::move(invoke));
}

}  // namespace platform::windows
