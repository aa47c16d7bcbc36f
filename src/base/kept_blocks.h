// Released memory blocks of one size, kept for the next allocation of that size. The game makes
// and drops objects of a few types all through play (a harpoon and its spark per shot, split
// halves, items, and their list memberships); with their blocks kept, a busy frame does not go to
// the heap at all. Every user lives on the game's thread.
#pragma once

#include <cstddef>
#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

// Bytes waiting in every table together: a figure of the heap the game really holds (the soak's)
// leaves them out, since each table is bounded.
std::size_t keptBlockBytes();
void countKeptBytes(std::ptrdiff_t change);

// At most Capacity blocks wait, so a whole scene going away still gives most of its memory back.
// A waiting block is poisoned for the address sanitizer, so a use after release is still
// reported; the blocks are held in a fixed table, so the leak checker still sees them.
// A request of another size (a derived type that did not declare its own blocks) goes to the
// heap, so a mistake costs speed, never memory safety.
template <std::size_t BlockSize, int Capacity>
class KeptBlocks {
 public:
  constexpr KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;

  void* take(std::size_t size) {
    if (size != BlockSize || count == 0) return ::operator new(size);
    void* block = blocks[--count];
    ASAN_UNPOISON_MEMORY_REGION(block, BlockSize);
    countKeptBytes(-static_cast<std::ptrdiff_t>(BlockSize));
    return block;
  }

  void give(void* block, std::size_t size) {
    if (!block) return;
    if (size != BlockSize || count == Capacity) {
      ::operator delete(block);
      return;
    }
    ASAN_POISON_MEMORY_REGION(block, BlockSize);
    blocks[count++] = block;
    countKeptBytes(static_cast<std::ptrdiff_t>(BlockSize));
  }

  int waiting() const { return count; }

 private:
  void* blocks[Capacity] = {};
  int count = 0;
};

// The blocks of one type; a class whose objects use them declares, inside its body,
//   static void* operator new(std::size_t size) { return keptBlocksOf<Type, N>().take(size); }
//   static void operator delete(void* block, std::size_t size) {
//     keptBlocksOf<Type, N>().give(block, size);
//   }
// Deleting through a virtual destructor finds the most derived class's operator delete, so a
// block goes back where it came from. Constant-initialised and trivially destroyed, the table is
// usable at any point of the run, static destruction included.
template <class Type, int Capacity>
KeptBlocks<sizeof(Type), Capacity>& keptBlocksOf() {
  static KeptBlocks<sizeof(Type), Capacity> blocks;
  return blocks;
}
