#pragma once

// The floating panel: a borderless NSPanel above other windows on every
// Space, that takes the keyboard without activating the process, with
// rounded corners and a clear background.

#import <AppKit/AppKit.h>

#include "platform/platform.h"

@class TalloPanel;
@class TalloPanelDelegate;

namespace platform::macos_panel {

// Rounds a view's corners like the panel's and clips its content to them.
void roundCorners(NSView* view);

class Panel : public platform::Panel {
 public:
  Panel(Size contentSize, PanelEvents events);
  ~Panel() override;
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  NSRect contentBounds() const;
  // Fills the panel with `view`, which takes the keyboard when the panel is
  // presented.
  void embed(NSView* view);

  Rect frame() const override;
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

  TalloPanel* panel_;
  TalloPanelDelegate* delegate_;  // the window holds its delegate only weakly
  __weak NSView* content_ = nil;
};

}  // namespace platform::macos_panel
