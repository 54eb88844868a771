#include "process/programs.h"

#include <signal.h>

#include <chrono>
#include <stdexcept>

#include "process/proc_stats.h"
#include "tests/e2e/support/helper_process.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/files.h"
#include "tests/support/proc_files.h"

namespace bench {
namespace {

constexpr std::string_view kLoadHook = R"(<script>
  addEventListener("load", () => window.webkit && window.webkit.messageHandlers.zad.postMessage(
      {type: "search", rid: 0, q: "loaded", srcs: []}));
</script>
)";

std::string withScripts(std::string page, std::string_view more) {
  auto end = page.rfind("</body>");
  if (end == std::string::npos) throw std::runtime_error("the fixture page has no </body>");
  return page.insert(end, std::string(kLoadHook) + std::string(more));
}

bool chromiumInstalled() { return std::filesystem::exists("/usr/bin/chromium"); }

}  // namespace

BenchPage::BenchPage(std::string_view more) {
  writeFileWhole(file(), withScripts(readTextFile(TALLO_FIXTURE_PAGE), more));
}

// Started as the end-to-end tests start it, on the benchmark's page.
e2e::ChildProcess startHelper(const BenchPage& page, const std::filesystem::path& dataDir,
                              const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--ext", page.dir(), "--data", dataDir};
  args.insert(args.end(), extra.begin(), extra.end());
  return e2e::startHelper(args, dataDir);
}

e2e::ChildProcess startBaseline(const BenchPage& page, const std::filesystem::path& dataDir,
                                BaselineOptions options) {
  std::vector<std::string> argv{TALLO_BASELINE_PATH, page.file(), dataDir / kBaselineLoaded};
  if (options.hidden) argv.push_back("--hidden");
  if (options.tick) argv.push_back("--tick");
  if (options.push) argv.insert(argv.end(), {"--push", *options.push});
  return e2e::ChildProcess(argv, dataDir);
}

e2e::ChildProcess startIdleTick() {
  return e2e::ChildProcess({TALLO_IDLE_TICK_PATH}, std::filesystem::temp_directory_path());
}

std::optional<e2e::ChildProcess> startChromium(const BenchPage& page,
                                               const std::filesystem::path& profileDir) {
  if (!chromiumInstalled()) return std::nullopt;
  return e2e::ChildProcess(
      {"/usr/bin/chromium", "--app=file://" + page.file().string(), "--window-size=460,132",
       "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
       "--disable-component-update", "--disable-sync", "--user-data-dir=" + profileDir.string()},
      profileDir);
}

void stop(e2e::ChildProcess& process) {
  auto family = proc::descendants(process.pid());
  process.signal(SIGTERM);
  if (!process.waitExit(std::chrono::seconds(10))) process.signal(SIGKILL);
  process.waitExit(std::chrono::seconds(5));
  for (pid_t pid : family) {
    if (!e2e::waitUntil([pid] { return !running(pid); }, std::chrono::seconds(5))) {
      kill(pid, SIGKILL);
    }
  }
}

}  // namespace bench
