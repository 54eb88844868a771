#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A "sounds.json" of about `megabytes` MB shaped like a real library:
// 5,000 sounds per MB, names in several scripts, paths, tags and durations.
// Its first entry is `edition`: a file rewritten with another edition is
// new text to the page, as when the extension rewrites the file after the
// user starred a sound, and no script cache knows it.
std::string makeSoundsJson(std::size_t megabytes, std::uint64_t edition);
