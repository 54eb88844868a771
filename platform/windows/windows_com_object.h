#pragma once

// IUnknown for a COM object of our own (mingw-w64 has no WRL RuntimeClass).
// A class implementing `Interface` derives from ComObject<Interface> and
// writes only the interface's own methods. The object answers for
// `Interface`, for each interface of `Extended` that `Interface` derives from,
// and for IUnknown; it starts with one reference and deletes itself when the
// last one is released.

#include <unknwn.h>
#include <wrl/client.h>

#include <atomic>
#include <type_traits>
#include <utility>

namespace platform::windows {

template <typename Interface, typename... Extended>
class ComObject : public Interface {
  static_assert((std::is_base_of_v<Extended, Interface> && ...),
                "a COM object answers only for interfaces its own one extends");

 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == __uuidof(Interface) || ((iid == __uuidof(Extended)) || ...) ||
        iid == __uuidof(IUnknown)) {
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

 protected:
  ComObject() = default;
  // Virtual, so that Release deletes the whole object.
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// A new `Object`, held by the reference it starts with.
template <typename Object, typename... Args>
Microsoft::WRL::ComPtr<Object> makeComObject(Args&&... args) {
  Microsoft::WRL::ComPtr<Object> object;
  object.Attach(new Object(std::forward<Args>(args)...));
  return object;
}

}  // namespace platform::windows
