#pragma once

// Global hot keys as passive key grabs on the root window.

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/linux/linux_user_time.h"
#include "platform/platform.h"

namespace platform::linux_hot_key {

class HotKeys {
 public:
  explicit HotKeys(std::shared_ptr<linux_user_time::PendingUserTime> pressTime);
  ~HotKeys();
  HotKeys(const HotKeys&) = delete;
  HotKeys& operator=(const HotKeys&) = delete;

  std::optional<HotKeyId> add(std::uint32_t macKeyCode, std::uint32_t carbonModifiers);
  void remove(HotKeyId hotKey);
  void setHandler(std::function<void()> handler);

 private:
  struct Grab {
    unsigned keycode;
    unsigned modifiers;
    unsigned numLock;  // ignored like Caps Lock when a press is matched
  };

  static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self);
  bool isGrabbedPress(const XKeyEvent& press) const;
  void pressed(const XKeyEvent& press);

  std::shared_ptr<linux_user_time::PendingUserTime> pressTime_;
  std::function<void()> handler_;
  std::map<HotKeyId, Grab> grabs_;
  HotKeyId nextId_ = 1;
  std::optional<unsigned> heldKeycode_;  // pressed and not yet released
};

}  // namespace platform::linux_hot_key
