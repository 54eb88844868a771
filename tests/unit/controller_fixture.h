#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "platform/fake/fake_platform.h"
#include "settings/settings.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

// A controller on the fake platform, with a scratch data directory. Tests
// adjust `settings` and `fake` first, then call start().
class ControllerTest : public testing::Test {
 protected:
  ControllerTest();

  void start();
  // start(), then the page finishes loading.
  void startLoaded();

  // What happened since the last mark.
  void mark();
  std::vector<std::string> logSinceMark() const;
  std::vector<std::string> scriptsSinceMark() const;

  // What the controller holds now.
  ControllerState state() const { return controller->state(); }
  // The number of the command whose answer is awaited, if any.
  std::optional<std::int64_t> awaitedSeq() const;

  // A file in the data directory.
  std::string dataFile(std::string_view name) const { return utf8(dir.file(name)); }
  std::optional<nlohmann::json> readDataJson(std::string_view name) const;

  // "sounds.json" written whole with the given modification time.
  void writeSounds(std::string_view text, double seconds);
  // Opens the panel and closes it again; gives the scripts of the opening.
  std::vector<std::string> openPanel();

  ScratchDir dir;
  Settings settings;
  platform::fake::FakePlatform fake;
  std::shared_ptr<Controller> controller;

 private:
  std::size_t logMark_ = 0;
  std::size_t scriptMark_ = 0;
};

// How many times `entry` appears in `entries`.
std::size_t countOf(const std::vector<std::string>& entries, const std::string& entry);
// How many entries begin with `prefix`.
std::size_t countStartingWith(const std::vector<std::string>& entries, const std::string& prefix);
