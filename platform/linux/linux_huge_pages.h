#pragma once

// Transparent huge pages for the helper's large buffers. A large data file
// passes through a few buffers of its size (its text, the script made of it,
// the JSON checker's), freshly allocated for each push since they are given
// back after it; in 4 KiB pages each costs a fault per page, which on a
// virtual machine adds up to a good part of the push. glibc backs large
// allocations with huge pages when its "glibc.malloc.hugetlb" tunable is 1,
// and reads its tunables only as a program starts: the launcher asks for it,
// and the helper takes the request back out of its environment at once, so
// that WebKit's processes, which it starts later, keep their own defaults.
// Only the C library here: the launcher includes this.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace platform::linux_huge_pages {

inline constexpr char kVariable[] = "GLIBC_TUNABLES";
inline constexpr char kTunable[] = "glibc.malloc.hugetlb=1";

// In the launcher: adds the tunable to those already asked for, if any.
inline void askForHugePages() {
  const char* current = getenv(kVariable);
  if (!current || !*current) {
    setenv(kVariable, kTunable, 1);
    return;
  }
  char joined[4096];
  if (snprintf(joined, sizeof joined, "%s:%s", current, kTunable) < int(sizeof joined))
    setenv(kVariable, joined, 1);
}

// In the helper: the variable as the launcher found it.
inline void forgetHugePagesRequest() {
  const char* current = getenv(kVariable);
  if (!current) return;
  size_t length = strlen(current), tail = strlen(kTunable);
  if (length < tail || strcmp(current + length - tail, kTunable) != 0) return;
  if (length == tail) {
    unsetenv(kVariable);
    return;
  }
  if (current[length - tail - 1] != ':') return;
  char kept[4096];
  snprintf(kept, sizeof kept, "%.*s", int(length - tail - 1), current);
  setenv(kVariable, kept, 1);
}

}  // namespace platform::linux_huge_pages
