#pragma once

// Tells when the X keyboard focus enters or leaves a window. GDK's own view
// of the focus is not enough without a window manager: it also counts the
// focus that follows the pointer while no client has set one, and a focus
// taken while the hot key's grab is active can leave it believing the
// opposite of the truth, after which it reports no change at all. The watch
// listens on a connection of its own, whose plain focus events GDK's input
// extension does not take over.

#include <X11/Xlib.h>
#include <glib.h>

#include <functional>

namespace platform::linux_focus_watch {

class FocusWatch {
 public:
  // `changed` hears each focus event that moves the focus: true as it
  // comes in, false as it goes.
  FocusWatch(Window window, std::function<void(bool focusIn)> changed);
  ~FocusWatch();
  FocusWatch(const FocusWatch&) = delete;
  FocusWatch& operator=(const FocusWatch&) = delete;

 private:
  void drain();
  static gboolean onReadable(gint fd, GIOCondition, gpointer self);

  Display* display_;
  guint source_ = 0;
  std::function<void(bool focusIn)> changed_;
};

}  // namespace platform::linux_focus_watch
