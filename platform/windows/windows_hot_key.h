#pragma once

// Global hot keys registered with the system for the message window; their
// presses arrive as WM_HOTKEY.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/platform.h"
#include "platform/windows/windows_main_loop.h"

namespace platform::windows {

class HotKeys {
 public:
  explicit HotKeys(MainLoop& loop);
  ~HotKeys();
  HotKeys(const HotKeys&) = delete;
  HotKeys& operator=(const HotKeys&) = delete;

  // Nothing when the key has no place on a PC keyboard or the combination
  // is taken (by the system or another program).
  std::optional<HotKeyId> add(std::uint32_t macKeyCode, std::uint32_t carbonModifiers);
  void remove(HotKeyId hotKey);
  void setHandler(std::function<void()> handler);

 private:
  int freeRegistrationId() const;

  HWND window_;
  std::function<void()> handler_;
  std::map<HotKeyId, int> registrations_;  // the id each was registered with
  HotKeyId nextId_ = 1;
};

}  // namespace platform::windows
