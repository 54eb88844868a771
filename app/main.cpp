// tallo-helper: the floating sound panel of the Tallo extension. Started by
// the extension; ends on SIGTERM or when the extension is gone.

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/start.h"
#include "controller/controller.h"
#include "platform/native.h"

namespace {

// First of all, so that SIGTERM ends the process with status 0 at every
// moment of start-up too.
void prepareProcess() {
  platform::exitOnTermination();
#ifndef TALLO_KEEP_OUTPUT
  silenceOutput();
#endif
}

int run(const std::vector<std::string>& args) {
  auto platform = platform::createNativePlatform();
  Settings settings = readSettings(args, {[&] { return platform->currentDirectory(); },
                                          [&] { return platform->defaultDataDirectory(); }});
  platform->setAccessoryPolicy();

  auto controller = std::make_shared<Controller>(*platform, settings);
  controller->setup();
  platform->run();
  return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  prepareProcess();
  return run(utf8Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
  prepareProcess();
  return run(std::vector<std::string>(argv, argv + argc));
}
#endif
