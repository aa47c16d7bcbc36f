// The bytes the program has allocated and not yet freed, from the allocator's own statistics:
// the soak compares the figure at the start of every new game, where a leak would show as
// growth.
#pragma once

#include <cstddef>

// Bytes in use now; 0 where the allocator keeps no statistics.
size_t heapInUse();
// Which statistics heapInUse reads: "asan" (the address sanitizer's allocator, exact requested
// sizes) or "malloc" (the C library's, which includes its chunk overhead and counts the chunks
// its per-thread cache keeps as in use, so the figure wanders by a few kilobytes; with
// GLIBC_TUNABLES=glibc.malloc.tcache_count=0 it is steady to a few bytes).
const char* heapSource();
