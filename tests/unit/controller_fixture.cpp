#include "controller_fixture.h"

#include <algorithm>

ControllerTest::ControllerTest() {
  settings.extDir = "/ext";
  settings.dataDir = utf8(dir.path());
}

void ControllerTest::start() {
  controller = std::make_shared<Controller>(fake, settings);
  controller->setup();
  mark();
}

void ControllerTest::startLoaded() {
  start();
  fake.webView().finishLoading();
  mark();
}

void ControllerTest::mark() {
  logMark_ = fake.log.size();
  scriptMark_ = controller ? fake.webView().scripts.size() : 0;
}

std::vector<std::string> ControllerTest::logSinceMark() const {
  return {fake.log.begin() + static_cast<std::ptrdiff_t>(logMark_), fake.log.end()};
}

std::vector<std::string> ControllerTest::scriptsSinceMark() const {
  const auto& scripts = fake.webView().scripts;
  return {scripts.begin() + static_cast<std::ptrdiff_t>(scriptMark_), scripts.end()};
}

void ControllerTest::writeSounds(std::string_view text, double seconds) {
  writeFileWhole(dataFile("sounds.json"), text, seconds);
}

std::vector<std::string> ControllerTest::openPanel() {
  mark();
  controller->show({100, 500}, std::nullopt);
  auto scripts = scriptsSinceMark();
  controller->hide();
  return scripts;
}

std::optional<std::int64_t> ControllerTest::awaitedSeq() const {
  auto awaited = state().awaited;
  if (!awaited) return std::nullopt;
  return awaited->seq;
}

std::optional<nlohmann::json> ControllerTest::readDataJson(std::string_view name) const {
  return readJsonFile(dataFile(name));
}

std::size_t countOf(const std::vector<std::string>& entries, const std::string& entry) {
  return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
}

std::size_t countStartingWith(const std::vector<std::string>& entries, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(
      entries.begin(), entries.end(), [&](const std::string& e) { return e.starts_with(prefix); }));
}
