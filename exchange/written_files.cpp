#include "exchange/written_files.h"

nlohmann::json announcement(std::int64_t pid, std::uint32_t keyCode, std::uint32_t keyMods) {
  return {{"pid", pid}, {"key", keyCode}, {"mods", keyMods}};
}

nlohmann::json favCommand(std::int64_t seq, const std::string& id, bool on) {
  return {{"seq", seq}, {"cmd", "fav"}, {"id", id}, {"on", on}};
}

nlohmann::json soundCommand(std::int64_t seq, const std::string& command, const std::string& id) {
  return {{"seq", seq}, {"cmd", command}, {"id", id}};
}

nlohmann::json searchRequest(const nlohmann::json& rid, const std::string& query,
                             const std::vector<std::string>& sources) {
  return {{"rid", rid}, {"q", query}, {"srcs", sources}};
}
