#include "platform/windows/windows_hot_key.h"

#include <algorithm>

#include "platform/windows/windows_key_codes.h"

namespace platform::windows {

namespace {

// What an application may use: 0xC000 and above belong to shared DLLs.
constexpr int kLastRegistrationId = 0xBFFF;

// The virtual key at that position in the layout in use now, as Linux finds
// the key code of a US keysym: the same key, whatever its symbol.
std::optional<UINT> virtualKeyFor(std::uint32_t macKeyCode) {
  std::optional<PcKey> key = pcKeyForMacKeyCode(macKeyCode);
  if (!key) return std::nullopt;
  if (key->virtualKey) return key->virtualKey;
  UINT virtualKey = MapVirtualKeyExW(key->scanCode, MAPVK_VSC_TO_VK_EX, GetKeyboardLayout(0));
  if (virtualKey == 0) return std::nullopt;
  return virtualKey;
}

}  // namespace

HotKeys::HotKeys(MainLoop& loop) : window_(loop.window()) {
  loop.onMessage(WM_HOTKEY, [this](WPARAM, LPARAM) {
    if (handler_) handler_();
  });
}

HotKeys::~HotKeys() {
  for (const auto& [id, registration] : registrations_) UnregisterHotKey(window_, registration);
}

// MOD_NOREPEAT: a key held down fires once, like a Carbon hot key.
std::optional<HotKeyId> HotKeys::add(std::uint32_t macKeyCode, std::uint32_t carbonModifiers) {
  std::optional<UINT> virtualKey = virtualKeyFor(macKeyCode);
  int registration = freeRegistrationId();
  if (!virtualKey || registration == 0) return std::nullopt;
  UINT modifiers = hotKeyModifiersForCarbon(carbonModifiers) | MOD_NOREPEAT;
  if (!RegisterHotKey(window_, registration, modifiers, *virtualKey)) return std::nullopt;
  HotKeyId id = nextId_++;
  registrations_.emplace(id, registration);
  return id;
}

void HotKeys::remove(HotKeyId hotKey) {
  auto found = registrations_.find(hotKey);
  if (found == registrations_.end()) return;
  UnregisterHotKey(window_, found->second);
  registrations_.erase(found);
}

void HotKeys::setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

// The lowest id no registration holds; 0 when all are held.
int HotKeys::freeRegistrationId() const {
  for (int candidate = 1; candidate <= kLastRegistrationId; ++candidate) {
    bool held = std::any_of(registrations_.begin(), registrations_.end(),
                            [&](const auto& entry) { return entry.second == candidate; });
    if (!held) return candidate;
  }
  return 0;
}

}  // namespace platform::windows
