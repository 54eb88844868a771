#pragma once

#include <cstddef>
#include <string>

// A "sounds.json" of about `megabytes` MB shaped like a real library:
// 5,000 sounds per MB, names in several scripts, paths, tags and durations.
std::string makeSoundsJson(std::size_t megabytes);
