#pragma once

// The floating panel: a borderless top-most tool window (no taskbar button)
// with rounded corners, no background of its own, and the web view filling
// its client area.

#include <windows.h>

#include "platform/platform.h"

namespace platform::windows {

class WindowsPanel : public platform::Panel {
 public:
  WindowsPanel(Size contentSize, PanelEvents events);
  ~WindowsPanel() override;
  WindowsPanel(const WindowsPanel&) = delete;
  WindowsPanel& operator=(const WindowsPanel&) = delete;

  // The top-level popup window.
  HWND hwnd() const { return window_; }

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
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void place();
  void roundCorners();

  HWND window_ = nullptr;
  PanelEvents events_;
  Rect frame_;
  bool systemRoundsCorners_ = false;
  bool active_ = false;                // since its activation, until its deactivation
  HWND previousForeground_ = nullptr;  // in front when the panel was shown
};

}  // namespace platform::windows
