#include "platform/macos/macos_hot_key.h"

namespace platform::macos_hot_key {

namespace {

// Names the helper's hot key among the application's Carbon events.
constexpr EventHotKeyID kHotKeyIdentity{'ZADT', 1};

}  // namespace

HotKeys::~HotKeys() {
  if (pressHandler_) RemoveEventHandler(pressHandler_);
  for (const auto& [hotKeyId, hotKey] : hotKeys_) UnregisterEventHotKey(hotKey);
}

// Fails when another application holds the combination.
std::optional<HotKeyId> HotKeys::add(std::uint32_t keyCode, std::uint32_t modifiers) {
  EventHotKeyRef hotKey = nullptr;
  OSStatus status = RegisterEventHotKey(keyCode, modifiers, kHotKeyIdentity,
                                        GetApplicationEventTarget(), 0, &hotKey);
  if (status != noErr || !hotKey) return std::nullopt;
  HotKeyId hotKeyId = nextId_++;
  hotKeys_.emplace(hotKeyId, hotKey);
  return hotKeyId;
}

void HotKeys::remove(HotKeyId hotKey) {
  auto found = hotKeys_.find(hotKey);
  if (found == hotKeys_.end()) return;
  UnregisterEventHotKey(found->second);
  hotKeys_.erase(found);
}

// One Carbon handler serves every hot key: it is installed with the first
// handler, and a later call only replaces the function it calls. Releases
// are not asked for.
void HotKeys::setHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
  if (pressHandler_) return;
  // Carbon may refer to the handler's event types for as long as it is
  // installed.
  static const EventTypeSpec hotKeyPressed{kEventClassKeyboard, kEventHotKeyPressed};
  InstallEventHandler(GetApplicationEventTarget(), pressed, 1, &hotKeyPressed, this,
                      &pressHandler_);
}

// Only the helper's one hot key is registered, so the event need not be read.
OSStatus HotKeys::pressed(EventHandlerCallRef, EventRef, void* self) {
  auto* hotKeys = static_cast<HotKeys*>(self);
  if (hotKeys->handler_) hotKeys->handler_();
  return noErr;
}

}  // namespace platform::macos_hot_key
