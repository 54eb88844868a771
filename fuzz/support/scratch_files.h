#pragma once

#include <string>
#include <string_view>

// One directory of scratch files per fuzzing process, in memory where the
// system offers it (/dev/shm), removed when the process ends normally.
const std::string& scratchDir();

// Replaces a file of the scratch directory with these bytes, as
// writeFileWhole() of tests/support/files.h does: readers that go by the
// modification time take every input as new.
void writeScratchFile(std::string_view name, std::string_view bytes);
