// tallo-helper: the floating sound panel of the Tallo extension. Started by
// the extension; ends on SIGTERM or when the extension is gone.

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "controller/controller.h"
#include "platform/native.h"

namespace {

// The helper speaks only through its files; libraries that warn on stdout
// or stderr (GTK, GLib, WebKit and its child processes) must not be heard.
void silenceOutput() {
#ifndef TALLO_KEEP_OUTPUT
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  ::close(null);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that SIGTERM ends the process with status 0 at every
  // moment of start-up too.
  platform::exitOnTermination();
  silenceOutput();

  std::vector<std::string> args(argv, argv + argc);
  auto platform = platform::createNativePlatform();
  Settings settings = readSettings(args, {[&] { return platform->currentDirectory(); },
                                          [&] { return platform->defaultDataDirectory(); }});
  platform->setAccessoryPolicy();

  auto controller = std::make_shared<Controller>(*platform, settings);
  controller->setup();
  platform->run();
  return 0;
}
