#include "platform/linux/linux_hot_key.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <array>

#include "platform/linux/linux_key_codes.h"
#include "platform/linux/linux_x11.h"

namespace platform::linux_hot_key {

namespace {

using linux_key_codes::ModifierMasks;

struct KeyboardModifiers {
  ModifierMasks masks;
  unsigned numLock = 0;
};

// Which of Mod1..Mod5 carry Alt, Super and Num Lock depends on the keymap.
KeyboardModifiers readKeyboardModifiers() {
  Display* display = linux_x11::display();
  XModifierKeymap* map = XGetModifierMapping(display);
  KeyboardModifiers result;
  for (int row = Mod1MapIndex; row <= Mod5MapIndex; ++row) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      KeyCode code = map->modifiermap[row * map->max_keypermod + i];
      if (code == 0) continue;
      KeySym sym = XkbKeycodeToKeysym(display, code, 0, 0);
      unsigned bit = 1u << row;
      if ((sym == XK_Alt_L || sym == XK_Alt_R) && !result.masks.alt) result.masks.alt = bit;
      if ((sym == XK_Super_L || sym == XK_Super_R) && !result.masks.super) result.masks.super = bit;
      if (sym == XK_Num_Lock && !result.numLock) result.numLock = bit;
    }
  }
  XFreeModifiermap(map);
  return result;
}

// A grab only matches the exact modifier state, so Caps Lock and Num Lock
// each need a grab of their own.
std::array<unsigned, 4> lockVariants(unsigned modifiers, unsigned numLock) {
  return {modifiers, modifiers | LockMask, modifiers | numLock, modifiers | LockMask | numLock};
}

// Keys go to the root even while our own panel has the focus (owner_events
// False), so a press always reaches the root filter and never the page.
int grabAll(unsigned keycode, unsigned modifiers, unsigned numLock) {
  return linux_x11::withErrorTrap([&] {
    for (unsigned variant : lockVariants(modifiers, numLock))
      XGrabKey(linux_x11::display(), int(keycode), variant, linux_x11::rootWindow(), False,
               GrabModeAsync, GrabModeAsync);
  });
}

void ungrabAll(unsigned keycode, unsigned modifiers, unsigned numLock) {
  linux_x11::withErrorTrap([&] {
    for (unsigned variant : lockVariants(modifiers, numLock))
      XUngrabKey(linux_x11::display(), int(keycode), variant, linux_x11::rootWindow());
  });
}

GdkWindow* rootGdkWindow() { return gdk_get_default_root_window(); }

}  // namespace

HotKeys::HotKeys(std::shared_ptr<linux_user_time::PendingUserTime> pressTime)
    : pressTime_(std::move(pressTime)) {
  gdk_window_add_filter(rootGdkWindow(), filter, this);
}

HotKeys::~HotKeys() {
  gdk_window_remove_filter(rootGdkWindow(), filter, this);
  for (const auto& [id, grab] : grabs_) ungrabAll(grab.keycode, grab.modifiers, grab.numLock);
}

std::optional<HotKeyId> HotKeys::add(std::uint32_t macKeyCode, std::uint32_t carbonModifiers) {
  std::optional<unsigned long> keysym = linux_key_codes::keysymForMacKeyCode(macKeyCode);
  if (!keysym) return std::nullopt;
  unsigned keycode = XKeysymToKeycode(linux_x11::display(), *keysym);
  KeyboardModifiers keyboard = readKeyboardModifiers();
  std::optional<unsigned> modifiers =
      linux_key_codes::xModifiersForCarbon(carbonModifiers, keyboard.masks);
  if (keycode == 0 || !modifiers) return std::nullopt;
  // BadAccess: another client holds the combination; a partial grab is no use.
  if (grabAll(keycode, *modifiers, keyboard.numLock) != 0) {
    ungrabAll(keycode, *modifiers, keyboard.numLock);
    return std::nullopt;
  }
  HotKeyId id = nextId_++;
  grabs_.emplace(id, Grab{keycode, *modifiers, keyboard.numLock});
  return id;
}

void HotKeys::remove(HotKeyId hotKey) {
  auto found = grabs_.find(hotKey);
  if (found == grabs_.end()) return;
  const Grab& grab = found->second;
  ungrabAll(grab.keycode, grab.modifiers, grab.numLock);
  if (heldKeycode_ == grab.keycode) heldKeycode_.reset();  // its release may never come
  grabs_.erase(found);
}

void HotKeys::setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

// While the grab is active (from the press to the key's release) the keys go
// to the root, the release included.
GdkFilterReturn HotKeys::filter(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* event = static_cast<XEvent*>(xevent);
  auto* hotKeys = static_cast<HotKeys*>(self);
  if (event->type == KeyRelease && hotKeys->heldKeycode_ == event->xkey.keycode) {
    hotKeys->heldKeycode_.reset();
    return GDK_FILTER_REMOVE;
  }
  if (event->type != KeyPress || !hotKeys->isGrabbedPress(event->xkey)) return GDK_FILTER_CONTINUE;
  hotKeys->pressed(event->xkey);
  return GDK_FILTER_REMOVE;
}

// A key held down repeats its press (GDK asks for detectable auto-repeat, so
// no releases come in between); like a Carbon hot key it fires once.
void HotKeys::pressed(const XKeyEvent& press) {
  if (heldKeycode_ == press.keycode) return;
  heldKeycode_ = press.keycode;
  pressTime_->remember(std::uint32_t(press.time));
  if (handler_) handler_();
}

bool HotKeys::isGrabbedPress(const XKeyEvent& press) const {
  constexpr unsigned keyboardModifiers =
      ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
  for (const auto& [id, grab] : grabs_) {
    unsigned held = press.state & keyboardModifiers & ~(LockMask | grab.numLock);
    if (press.keycode == grab.keycode && held == grab.modifiers) return true;
  }
  return false;
}

}  // namespace platform::linux_hot_key
