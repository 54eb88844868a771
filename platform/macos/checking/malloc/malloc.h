#pragma once

// The malloc zones as the macOS back-end uses them: giving freed memory
// back. Written from Apple's public documentation (malloc/malloc.h, macOS
// 10.7 and later) so that the back-end can be checked for syntax and types
// where there is no macOS SDK; never built.

#include <stddef.h>

typedef struct _malloc_zone_t malloc_zone_t;

extern "C" {
size_t malloc_zone_pressure_relief(malloc_zone_t* zone, size_t goal);
}
