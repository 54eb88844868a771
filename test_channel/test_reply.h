#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/platform.h"
#include "test_channel/page_errors.h"

// The replies written to "test-out.json", each carrying its command's id.
namespace test_channel {

// "show".
nlohmann::json shownReply(const nlohmann::json& id, bool visible, bool key);
// "hide" and "toggle".
nlohmann::json visibilityReply(const nlohmann::json& id, bool visible);
// "state": `hotKey` says whether the hot key is registered.
nlohmann::json stateReply(const nlohmann::json& id, bool visible, bool key, bool hotKey,
                          const platform::Rect& frame);
// "eval": the script's value and error as text, or null.
nlohmann::json evalReply(const nlohmann::json& id, const platform::EvalResult& result);
// "snap": done in every case; the driver looks at the image file.
nlohmann::json snapReply(const nlohmann::json& id);
// "errors": the page's errors kept so far, oldest first, and how many were dropped.
nlohmann::json errorsReply(const nlohmann::json& id, const PageErrors& errors);

// A frame as text in the form {{x, y}, {width, height}}.
std::string frameText(const platform::Rect& frame);

}  // namespace test_channel
