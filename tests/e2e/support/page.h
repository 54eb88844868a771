#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/e2e/support/test_channel.h"

namespace e2e {

// The fixture page, reached through the test channel's "eval": it posts
// messages to the helper as the real page does, and tells which calls the
// helper made into it (its window.calls, each {"fn": name, "arg": value}).
class Page {
 public:
  explicit Page(TestChannel& channel) : channel_(channel) {}

  // The script's value as text; nothing when it threw, gave no value or
  // got no reply.
  std::optional<std::string> run(const std::string& script);
  // Posts each body to the handler "zad", in order, from one script.
  ::testing::AssertionResult post(const nlohmann::json& body);
  ::testing::AssertionResult postAll(const std::vector<nlohmann::json>& bodies);
  std::optional<nlohmann::json> calls();
  // Only the names of the calls, in order: for calls that carry megabytes.
  std::optional<nlohmann::json> callNames();
  ::testing::AssertionResult forgetCalls();

 private:
  TestChannel& channel_;
};

// The names of the calls, in order: ["setData", "open"].
nlohmann::json namesOf(const nlohmann::json& calls);
// The arguments of the calls to `fn`, in order.
nlohmann::json argsOf(const nlohmann::json& calls, const std::string& fn);

}  // namespace e2e
