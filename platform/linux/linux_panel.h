#pragma once

// The floating panel: an undecorated GTK toplevel that stays above other
// windows on every workspace, out of task bars and pagers, with rounded
// corners and a transparent background.

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/linux/linux_focus_watch.h"
#include "platform/linux/linux_user_time.h"
#include "platform/platform.h"

namespace platform::linux_panel {

class Panel : public platform::Panel {
 public:
  Panel(Size contentSize, PanelEvents events,
        std::shared_ptr<linux_user_time::PendingUserTime> pressTime);
  ~Panel() override;
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }

  Rect frame() const override { return frame_; }
  void setFrame(Rect frame) override;
  void setFrameOrigin(Point origin) override;
  bool isVisible() const override;
  bool isKey() const override;
  void orderFrontRegardless() override;
  void makeKey() override;
  void makeWebViewFirstResponder() override;
  void orderOut() override;
  void invalidateShadow() override;

 private:
  void configureWindow();
  void connectSignals();
  void moveTo(Rect frame);
  void refreshShape();
  void focusChanged(bool focusIn);
  bool holdsXFocus() const;

  static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer);
  static void onSizeAllocate(GtkWidget*, GdkRectangle*, gpointer self);
  static gboolean onMapEvent(GtkWidget*, GdkEvent*, gpointer self);

  GtkWidget* window_;
  PanelEvents events_;
  std::shared_ptr<linux_user_time::PendingUserTime> pressTime_;
  Rect frame_;
  std::optional<std::uint32_t> focusRequestTime_;  // from makeKey until the focus arrives
  bool hadFocus_ = false;
  std::unique_ptr<linux_focus_watch::FocusWatch> focusWatch_;
};

}  // namespace platform::linux_panel
