#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace e2e {

// An X server whose monitors a test lays out: Xorg with the dummy video
// driver, which offers RandR outputs DUMMY0, DUMMY1, ... on one large root
// window, on a display that was free. Xvfb cannot do this: GDK sees a
// single monitor there, whatever Xinerama says.
//
// The server runs from a configuration and a log of its own, with no
// input devices of its own (xdotool's XTEST devices remain) and without
// taking over a virtual terminal, so that it starts alike as root on a
// machine with a console and as any user without one. It is the real
// server binary, not the /usr/bin/Xorg wrapper, which may refuse users
// who are not on the console.
class DummyXorg {
 public:
  // A monitor: its output, mode and top-left corner in X11 space.
  struct Monitor {
    std::string output;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool primary = false;
  };

  // Starts the server and lays the monitors out with xrandr; throws when
  // either fails within the start-up timeout.
  explicit DummyXorg(const std::vector<Monitor>& monitors);
  // Asks the server to end, and kills it if it does not.
  ~DummyXorg();
  DummyXorg(const DummyXorg&) = delete;
  DummyXorg& operator=(const DummyXorg&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  void layOut(const std::vector<Monitor>& monitors) const;

  ScratchDir dir_;
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace e2e
