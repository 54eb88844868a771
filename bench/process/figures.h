#pragma once

#include <nlohmann/json.hpp>

namespace bench {

// Each measures one group of whole-process figures over `rounds` rounds,
// the helper side by side with its anchor in every round, and gives the raw
// figures of every round.
nlohmann::json measureStartup(int rounds);
nlohmann::json measureIdle(int rounds);
nlohmann::json measureMemory(int rounds);
nlohmann::json measurePushMemory(int rounds);
nlohmann::json measureLatency(int rounds);
nlohmann::json measurePreload(int rounds);

}  // namespace bench
