#pragma once

// The frontmost application, as the window manager publishes it in the root
// window's _NET_ACTIVE_WINDOW property.

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <functional>
#include <optional>

#include "platform/platform.h"

namespace platform::linux_workspace {

class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::optional<RunningApp> frontApplication() const;
  void observeActivations(std::function<void(std::optional<RunningApp>)> handler);

 private:
  static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self);
  void activeWindowChanged();

  Atom activeWindowAtom_;
  std::function<void(std::optional<RunningApp>)> handler_;
};

}  // namespace platform::linux_workspace
