#pragma once

#include <optional>
#include <string>
#include <string_view>

// The helper's calls into the page, all through the page's global `Tallo`.
namespace page {

// The handler the page posts its messages to:
// window.webkit.messageHandlers.zad.postMessage(...).
inline constexpr const char* kMessageHandler = "zad";

// Tallo.open(error): the panel is coming on screen, with the text of a
// failure to show, or null.
std::string openCall(const std::optional<std::string>& error);

// Tallo.closed(): the panel is leaving the screen.
std::string closedCall();

// The calls that hand the page a data file's value: the script before the
// file's JSON text, which JsonFileScript::script completes inside its own
// buffer (a large file is not copied once more to make the call).
// Tallo.setData(sounds): the sound library.
inline constexpr std::string_view kSetDataPrefix = "Tallo.setData(";
// Tallo.setOnline(online): only when the page defines it, which a page need not.
inline constexpr std::string_view kSetOnlinePrefix = "Tallo.setOnline && Tallo.setOnline(";

}  // namespace page
