#include "tests/wine/support/wine_helper.h"

#include <algorithm>
#include <stdexcept>

#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/timeouts.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/wine/support/wine.h"

namespace e2e::wine {
namespace {

// The helper alone, or with the stand-in runtime beside it, where Windows
// looks first for the DLLs a program loads.
std::filesystem::path installed(const std::filesystem::path& folder, WebView2 runtime) {
  namespace fs = std::filesystem;
  fs::copy_file(buildDir() / "tallo-helper.exe", folder / "tallo-helper.exe");
  if (runtime == WebView2::standIn) {
    if (!fileExists(standInWebView2Loader())) {
      throw std::runtime_error("no stand-in WebView2 runtime at " +
                               standInWebView2Loader().string() +
                               ": the cross build makes it, and the panel's tests need it");
    }
    fs::copy_file(standInWebView2Loader(), folder / "WebView2Loader.dll");
  }
  return folder / "tallo-helper.exe";
}

// Started from a Linux process, the helper has no Windows parent: without
// --parent it takes its launching parent for gone and ends within a watch's
// look. The extension always names itself; a test that names no parent gets
// one that never ends the helper (a negative id).
std::vector<std::string> helperOptions(const std::filesystem::path& dataDir,
                                       const std::vector<std::string>& options) {
  std::vector<std::string> all = {"--ext", windowsPath(fixtureDir()), "--data",
                                  windowsPath(dataDir)};
  if (std::find(options.begin(), options.end(), "--parent") == options.end()) {
    all.insert(all.end(), {"--parent", "-1"});
  }
  all.insert(all.end(), options.begin(), options.end());
  return all;
}

}  // namespace

std::filesystem::path standInWebView2Loader() {
  return buildDir() / "webview2_stand_in" / "WebView2Loader.dll";
}

WineHelper::WineHelper(const std::vector<std::string>& options, WebView2 runtime)
    : process(startProgram(installed(programDir.path(), runtime),
                           helperOptions(data.path(), options), data.path())),
      channel(data.path()) {}

std::optional<nlohmann::json> WineHelper::awaitAnnouncement() const {
  std::optional<nlohmann::json> announcement;
  waitUntil(
      [&] {
        announcement = readJsonFile(data.file("helper.json"));
        return announcement.has_value();
      },
      kStartTimeout);
  return announcement;
}

}  // namespace e2e::wine
