#include "sounds_file.h"

#include <array>

namespace {

constexpr std::array<const char*, 8> kWords = {"Glöckchen",     "雨の音",        "Café ambience",
                                               "Тяжёлая дверь", "whoosh",        "Ωmega riser",
                                               "🔔 bell",        "Straße, nachts"};

std::string sound(std::size_t i) {
  std::string n = std::to_string(i);
  const char* word = kWords[i % kWords.size()];
  const char* other = kWords[(i * 7 + 3) % kWords.size()];
  return "{\"id\":\"s" + n + "\",\"name\":\"" + word + " " + other + " " + n +
         "\",\"path\":\"/Users/editor/Library/Sounds/pack-" + std::to_string(i % 97) + "/" + n +
         ".wav\",\"tags\":[\"" + other + "\",\"sfx\"],\"dur\":" + std::to_string(i % 600) +
         ".25,\"fav\":" + (i % 5 == 0 ? "true" : "false") + "}";
}

}  // namespace

std::string makeSoundsJson(std::size_t megabytes, std::uint64_t edition) {
  std::string text = "{\"edition\":" + std::to_string(edition) + ",\"version\":1,\"sounds\":[";
  std::size_t target = megabytes * 1000 * 1000;
  for (std::size_t i = 0; text.size() < target; ++i) {
    if (i > 0) text += ',';
    text += sound(i);
  }
  text += "]}\n";
  return text;
}
