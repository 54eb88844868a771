#include "controller/controller.h"
#include "controller/overloaded.h"
#include "controller/weakly.h"
#include "exchange/file_names.h"
#include "test_channel/test_command.h"
#include "test_channel/test_reply.h"

// Carries out a new command from "test.json"; a file caught half-written is
// read again on the next tick.
void Controller::testTick() {
  double stamp = data_.mtime(kTestCommandFile);
  if (stamp == testStamp_) return;
  auto command = data_.readJSON(kTestCommandFile);
  if (!command) return;
  testStamp_ = stamp;
  if (auto decoded = test_channel::decode(*command)) runTestCommand(*decoded);
}

void Controller::runTestCommand(const test_channel::Command& command) {
  const nlohmann::json& id = command.id;
  std::visit(Overloaded{
                 [&](const test_channel::Show& show) {
                   this->show(show.at, std::nullopt);
                   replyToTest(test_channel::shownReply(id, panel_->isVisible(), panel_->isKey()));
                 },
                 [&](const test_channel::Hide&) {
                   hide();
                   replyToTest(test_channel::visibilityReply(id, panel_->isVisible()));
                 },
                 [&](const test_channel::Toggle&) {
                   toggle();
                   replyToTest(test_channel::visibilityReply(id, panel_->isVisible()));
                 },
                 [&](const test_channel::State&) {
                   replyToTest(test_channel::stateReply(id, panel_->isVisible(), panel_->isKey(),
                                                        hotKey_.has_value(), panel_->frame()));
                 },
                 [&](const test_channel::Eval& eval) {
                   web_->evaluate(eval.js,
                                  weakly(weak_from_this(),
                                         [id](Controller& self, platform::EvalResult result) {
                                           self.replyToTest(test_channel::evalReply(id, result));
                                         }));
                 },
                 [&](const test_channel::Snap& snap) { testSnap(id, snap); },
                 [&](const test_channel::Errors&) {
                   replyToTest(test_channel::errorsReply(id, pageErrors_));
                 },
             },
             command.verb);
}

// The reply comes once the snapshot is done, written or not.
void Controller::testSnap(const nlohmann::json& id, const test_channel::Snap& snap) {
  std::string path = snap.path.value_or(data_.dataPath(kTestSnapshotFile));
  web_->snapshotPng(weakly(weak_from_this(), [id, path](Controller& self, auto png) {
    if (png)
      writeFile(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    self.replyToTest(test_channel::snapReply(id));
  }));
}

void Controller::replyToTest(const nlohmann::json& reply) const {
  data_.writeAtomic(kTestReplyFile, reply);
}
