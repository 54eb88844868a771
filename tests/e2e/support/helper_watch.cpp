#include "tests/e2e/support/helper_watch.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/files.h"

namespace e2e {
namespace {

// The value of log_path among sanitizer options ("a=1:log_path=/x/ubsan").
std::optional<std::string> logPath(const char* options) {
  if (options == nullptr) return std::nullopt;
  std::istringstream fields(options);
  const std::string key = "log_path=";
  for (std::string field; std::getline(fields, field, ':');) {
    if (field.starts_with(key)) return field.substr(key.size());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> sanitizerReportOf(pid_t pid) {
  for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const auto prefix = logPath(std::getenv(variable));
    if (!prefix) continue;
    // The sanitizers add the process id to the path they are given.
    const std::filesystem::path report = *prefix + "." + std::to_string(pid);
    if (fileExists(report)) return report;
  }
  return std::nullopt;
}

HelperWatch::HelperWatch(ChildProcess& helper)
    : helper_(helper), giveUp_([&helper] { return helper.ended().has_value(); }) {}

::testing::AssertionResult HelperWatch::stillRuns() {
  const auto status = helper_.ended();
  if (!status) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "the helper shared by this file has ended, "
                                               << ::testing::PrintToString(*status);
  if (const auto report = sanitizerReportOf(helper_.pid())) {
    failure << "; sanitizer report: " << report->string();
  }
  return failure;
}

}  // namespace e2e
