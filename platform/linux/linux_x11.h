#pragma once

// The Xlib connection GDK opened, shared by every part of this back-end so
// that our requests and GDK's are ordered on one connection.

#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace platform::linux_x11 {

Display* display();
Window rootWindow();

Atom atom(const char* name);

// `count` 32-bit items of a window's property from item `first`, whatever
// the property's type: window managers write _NET_ACTIVE_WINDOW as WINDOW,
// but `xprop -f … 32x` writes it as CARDINAL. Nothing when the window holds
// fewer.
std::optional<std::vector<unsigned long>> readProperty32(Window window, Atom property, long first,
                                                         long count);

void pushErrorTrap();
int popErrorTrap();  // waits for the server's answers; the first error's code, or 0

// Runs requests whose failure (a window that vanished, a key another client
// holds) is expected; returns the X error code, 0 when all went well.
template <typename Requests>
int withErrorTrap(Requests requests) {
  pushErrorTrap();
  requests();
  return popErrorTrap();
}

}  // namespace platform::linux_x11
