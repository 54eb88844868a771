#include "support/plain_helper.h"

#include "support/files.h"
#include "support/timeouts.h"
#include "support/wait.h"

namespace e2e {
namespace {

std::vector<std::string> argsWithSounds(const std::filesystem::path& dataDir,
                                        const std::vector<std::string>& extra) {
  writeFileWhole(dataDir / "sounds.json", "[]");
  return helperArgs(dataDir, extra);
}

}  // namespace

PlainHelper::PlainHelper(const std::vector<std::string>& extra)
    : watch(data.path()), helper(argsWithSounds(data.path(), extra), data.path()) {}

bool PlainHelper::awaitLoaded() {
  return waitUntil([&] { return watch.readSinceWritten("sounds.json"); }, kStartTimeout);
}

}  // namespace e2e
