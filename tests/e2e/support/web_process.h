#pragma once

#include <sys/types.h>

#include <optional>

namespace e2e {

// WebKit's web process below the helper: the descendant whose program is
// WebKitWebProcess, however deep. WebKit may start it through bwrap (and
// beside xdg-dbus-proxy) when it sandboxes the page, so it need not be a
// direct child, and its short name in /proc is cut to 15 characters.
// Nothing when there is none, or more than one.
std::optional<pid_t> webProcessOf(pid_t helper);

}  // namespace e2e
