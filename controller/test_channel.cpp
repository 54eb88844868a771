#include <functional>
#include <map>

#include "controller/controller.h"
#include "controller/weakly.h"
#include "exchange/file_names.h"
#include "test_channel/test_command.h"

namespace {

nlohmann::json textOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace

// Carries out a new command from "test.json"; a file caught half-written is
// read again on the next tick.
void Controller::testTick() {
  double stamp = data_.mtime(kTestCommandFile);
  if (stamp == testStamp_) return;
  auto command = data_.readJSON(kTestCommandFile);
  if (!command) return;
  testStamp_ = stamp;
  auto decoded = decodeTestCommand(*command);
  if (!decoded) return;
  runTestCommand(*decoded);
}

void Controller::runTestCommand(const TestCommand& command) {
  using Verb = std::function<void(Controller&, const TestCommand&)>;
  static const std::map<std::string, Verb, std::less<>> verbs{
      {"show", &Controller::testShow},     {"hide", &Controller::testHide},
      {"toggle", &Controller::testToggle}, {"state", &Controller::testState},
      {"eval", &Controller::testEval},     {"snap", &Controller::testSnap},
      {"errors", &Controller::testErrors},
  };
  auto verb = verbs.find(command.verb);
  if (verb != verbs.end()) verb->second(*this, command);
}

void Controller::testShow(const TestCommand& command) {
  show(command.at, std::nullopt);
  replyToTest({{"id", command.id}, {"visible", panel_->isVisible()}, {"key", panel_->isKey()}});
}

void Controller::testHide(const TestCommand& command) {
  hide();
  replyToTest({{"id", command.id}, {"visible", panel_->isVisible()}});
}

void Controller::testToggle(const TestCommand& command) {
  toggle();
  replyToTest({{"id", command.id}, {"visible", panel_->isVisible()}});
}

void Controller::testState(const TestCommand& command) {
  replyToTest({{"id", command.id},
               {"visible", panel_->isVisible()},
               {"key", panel_->isKey()},
               {"hotkey", hotKey_.has_value()},
               {"frame", frameText(panel_->frame())}});
}

void Controller::testEval(const TestCommand& command) {
  web_->evaluate(
      command.js,
      weakly(weak_from_this(), [id = command.id](Controller& self, platform::EvalResult r) {
        self.replyToTest(
            {{"id", id}, {"result", textOrNull(r.result)}, {"error", textOrNull(r.error)}});
      }));
}

// The reply says done in every case; the driver looks at the image file.
void Controller::testSnap(const TestCommand& command) {
  std::string path = command.path.value_or(data_.dataPath(kTestSnapshotFile));
  web_->snapshotPng(weakly(weak_from_this(), [id = command.id, path](Controller& self, auto png) {
    if (png)
      writeFile(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    self.replyToTest({{"id", id}, {"done", true}});
  }));
}

void Controller::testErrors(const TestCommand& command) {
  nlohmann::json reply = pageErrors_.replyFields();
  reply["id"] = command.id;
  replyToTest(reply);
}

void Controller::replyToTest(const nlohmann::json& reply) const {
  data_.writeAtomic(kTestReplyFile, reply);
}
