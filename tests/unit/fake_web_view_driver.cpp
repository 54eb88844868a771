// The shared web view rules on the fake. The fake runs no scripts: this
// driver plays the engine and the page, answering what the fake was asked
// (found in its call log) with what a JavaScript engine answers to the few
// scripts the rules run.

#include <gtest/gtest.h>

#include <map>

#include "platform/fake/fake_platform.h"
#include "tests/shared/web_view_driver.h"

namespace shared_tests {

namespace {

using platform::EvalResult;

struct Answer {
  EvalResult outcome;
  std::optional<std::string> postedJson;  // what the script posts to the handler
};

const std::map<std::string, Answer> answers = {
    {"6 * 7", {{"42", std::nullopt}, std::nullopt}},
    {R"('ü' + '"')", {{R"(ü")", std::nullopt}, std::nullopt}},
    {"undefined", {{std::nullopt, std::nullopt}, std::nullopt}},
    {"throw new Error('boom')", {{std::nullopt, "Error: boom"}, std::nullopt}},
    {R"(window.webkit.messageHandlers.rules.postMessage({said: 'ü"', n: [1, null]}))",
     {{std::nullopt, std::nullopt}, R"({"said":"ü\"","n":[1,null]})"}},
};

// The start of a PNG: its signature and the header chunk with the size.
std::vector<std::uint8_t> pngHeaderOfSize(platform::Size size) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (double side : {size.width, size.height})
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(std::uint8_t(std::uint32_t(side) >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  return png;
}

class FakeWebViewDriver : public WebViewDriver {
 public:
  platform::Platform& platform() override { return fake_; }
  std::string pagePath() override { return "/pages/rules.html"; }
  bool settles(const std::function<bool()>& holds) override {
    answerWhatWasAsked();
    return holds();
  }
  void letEventsArrive() override { answerWhatWasAsked(); }
  void endPageProcess(platform::Panel&) override { fake_.webView().endProcess(); }

 private:
  // Each call logged since the last answer, answered in order.
  void answerWhatWasAsked() {
    for (; answered_ < fake_.log.size(); ++answered_) {
      const std::string call = fake_.log[answered_];
      if (call.starts_with("loadFile ")) fake_.webView().finishLoading();
      if (call.starts_with("evaluate ")) answer(call.substr(std::string("evaluate ").size()));
      if (call == "snapshot")
        fake_.webView().completeSnapshot(pngHeaderOfSize(fake_.panel().frame().size));
    }
  }

  void answer(const std::string& script) {
    auto found = answers.find(script);
    if (found == answers.end()) {
      ADD_FAILURE() << "the fake's engine knows no answer to " << script;
      return;
    }
    if (found->second.postedJson) fake_.webView().postMessage(*found->second.postedJson);
    fake_.webView().completeEvaluation(found->second.outcome);
  }

  platform::fake::FakePlatform fake_;
  std::size_t answered_ = 0;
};

}  // namespace

std::unique_ptr<WebViewDriver> makeWebViewDriver() { return std::make_unique<FakeWebViewDriver>(); }

}  // namespace shared_tests
