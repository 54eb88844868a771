#include "tests/e2e/support/dummy_xorg.h"

#include <signal.h>

#include <algorithm>
#include <stdexcept>

#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/tool.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"

namespace e2e {
namespace {

// The root window is as large as the monitors' bounding box. VirtualHeads
// asks older dummy drivers for a second output; newer ones offer sixteen
// and say that they ignore it.
std::string configuration(const std::vector<DummyXorg::Monitor>& monitors) {
  int width = 0, height = 0;
  for (const auto& m : monitors) {
    width = std::max(width, m.x + m.width);
    height = std::max(height, m.y + m.height);
  }
  return R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
  Option "VirtualHeads" ")" +
         std::to_string(monitors.size()) + R"("
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual )" +
         std::to_string(width) + " " + std::to_string(height) + R"(
  EndSubSection
EndSection
)";
}

// A 60 Hz mode line of that size, with blanking the dummy accepts:
// clock (MHz), then horizontal and vertical display, sync start, sync end
// and total.
std::vector<std::string> modeLine(int width, int height) {
  const int hTotal = width + 160, vTotal = height + 40;
  const double clock = hTotal * vTotal * 60 / 1e6;
  return {std::to_string(clock),      std::to_string(width),       std::to_string(width + 48),
          std::to_string(width + 80), std::to_string(hTotal),      std::to_string(height),
          std::to_string(height + 3), std::to_string(height + 10), std::to_string(vTotal)};
}

void runXrandr(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), {"xrandr", "--display", display});
  const auto result = runTool(args, kReactionTimeout);
  if (!result || result->status != ExitStatus::exited(0)) {
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    throw std::runtime_error("xrandr failed: " + line);
  }
}

}  // namespace

DummyXorg::DummyXorg(const std::vector<Monitor>& monitors) {
  const auto config = dir_.path() / "xorg.conf";
  writeFileWhole(config, configuration(monitors));
  // -displayfd: the server takes the first free display and writes its
  // number once it accepts clients. -sharevts: run as root on a machine
  // with a console, it leaves the virtual terminals alone (unprivileged,
  // it cannot touch them anyway).
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{TALLO_XORG_PATH, "-displayfd", "1", "-config", config.string(),
                               "-logfile", (dir_.path() / "xorg.log").string(), "-nolisten", "tcp",
                               "-noreset", "-sharevts", "-novtswitch"},
      dir_.path());
  std::string number;
  const bool ready = waitUntil(
      [&] {
        number = server_->stdoutText();
        return !number.empty() && number.back() == '\n';
      },
      kStartTimeout);
  if (!ready) {
    throw std::runtime_error("Xorg did not start; it said: " + server_->stderrText());
  }
  display_ = ":" + number.substr(0, number.size() - 1);
  layOut(monitors);
}

DummyXorg::~DummyXorg() {
  server_->signal(SIGTERM);
  server_->waitExit(kExitTimeout);  // killed when it did not end
}

// A mode of its own for each monitor, as the dummy's outputs other than
// the first offer none until one is added.
void DummyXorg::layOut(const std::vector<Monitor>& monitors) const {
  std::vector<std::string> outputs;
  for (const auto& m : monitors) {
    const std::string mode =
        m.output + "_" + std::to_string(m.width) + "x" + std::to_string(m.height);
    std::vector<std::string> newMode = {"--newmode", mode};
    for (auto& field : modeLine(m.width, m.height)) newMode.push_back(field);
    runXrandr(display_, newMode);
    runXrandr(display_, {"--addmode", m.output, mode});
    for (const std::string& arg :
         {std::string("--output"), m.output, std::string("--mode"), mode, std::string("--pos"),
          std::to_string(m.x) + "x" + std::to_string(m.y)}) {
      outputs.push_back(arg);
    }
    if (m.primary) outputs.push_back("--primary");
  }
  runXrandr(display_, outputs);
}

}  // namespace e2e
