#include "platform/linux/linux_focus_watch.h"

#include <glib-unix.h>

namespace platform::linux_focus_watch {

namespace {

// Focus that follows the pointer, and the hot key's own grab coming and
// going, move no real focus.
bool movesTheFocus(const XFocusChangeEvent& event) {
  return event.mode != NotifyGrab && event.mode != NotifyUngrab && event.detail != NotifyPointer &&
         event.detail != NotifyInferior;
}

}  // namespace

FocusWatch::FocusWatch(Window window, std::function<void(bool focusIn)> changed)
    : display_(XOpenDisplay(nullptr)), changed_(std::move(changed)) {
  if (!display_) return;
  XSelectInput(display_, window, FocusChangeMask);
  XFlush(display_);
  source_ = g_unix_fd_add(ConnectionNumber(display_), G_IO_IN, onReadable, this);
}

FocusWatch::~FocusWatch() {
  if (source_) g_source_remove(source_);
  if (display_) XCloseDisplay(display_);
}

void FocusWatch::drain() {
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    if ((event.type == FocusIn || event.type == FocusOut) && movesTheFocus(event.xfocus))
      changed_(event.type == FocusIn);
  }
}

gboolean FocusWatch::onReadable(gint, GIOCondition, gpointer self) {
  static_cast<FocusWatch*>(self)->drain();
  return G_SOURCE_CONTINUE;
}

}  // namespace platform::linux_focus_watch
