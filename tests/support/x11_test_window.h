#pragma once

#include <chrono>
#include <optional>
#include <string>

// Xlib's macros (None, Bool, Status...) clash with other headers' names, so
// only the source file includes Xlib.
struct _XDisplay;

// The two parts of WM_CLASS. The helper takes the class for the bundle
// identifier of the window's application.
struct WmClass {
  std::string instance;
  std::string className;
};

// How long the X server may take to map a window: milliseconds when all is
// well, far more on a machine busy with builds.
inline constexpr std::chrono::milliseconds kWindowMapTimeout{10'000};

// Another application's window, made through the display connection: 30 by
// 30 in the bottom-right corner of the screen, where no suite shows a panel,
// with WM_CLASS and _NET_WM_PID as given (none when absent). Returns its id
// once the X server has mapped it; throws std::runtime_error when that takes
// longer than kWindowMapTimeout. The window lives as long as the connection.
unsigned long createTestWindow(_XDisplay* display, const std::optional<WmClass>& wmClass,
                               std::optional<long> pid);
