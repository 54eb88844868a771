#pragma once

// Global hot keys through the Carbon Event Manager, the one macOS service
// that delivers a key combination to an application that is not in front.

#import <Carbon/Carbon.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/platform.h"

namespace platform::macos_hot_key {

class HotKeys {
 public:
  HotKeys() = default;
  ~HotKeys();
  HotKeys(const HotKeys&) = delete;
  HotKeys& operator=(const HotKeys&) = delete;

  // A macOS virtual key code and a Carbon modifier mask.
  std::optional<HotKeyId> add(std::uint32_t keyCode, std::uint32_t modifiers);
  void remove(HotKeyId hotKey);
  void setHandler(std::function<void()> handler);

 private:
  static OSStatus pressed(EventHandlerCallRef, EventRef, void* self);

  std::function<void()> handler_;
  EventHandlerRef pressHandler_ = nullptr;
  std::map<HotKeyId, EventHotKeyRef> hotKeys_;
  HotKeyId nextId_ = 1;
};

}  // namespace platform::macos_hot_key
