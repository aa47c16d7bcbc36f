// Heap statistics of the allocator the runner was linked with.
#include "heap_in_use.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through the macro tested below.
#define PLIMO_HEAP_FROM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLIMO_HEAP_FROM_ASAN 1
#endif

#ifdef PLIMO_HEAP_FROM_ASAN
#include <sanitizer/allocator_interface.h>

size_t heapInUse() {
  return __sanitizer_get_current_allocated_bytes();
}

const char* heapSource() {
  return "asan";
}
#else
#include <malloc.h>

size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps separately are missing from uordblks, so hblkhd is added to
  // count them too.
  return info.uordblks + info.hblkhd;
}

const char* heapSource() {
  return "malloc";
}
#endif
