// The inner loops of blitting: copying one opaque run, and copying a row while skipping the
// transparent index. Most rows and runs are short (glyphs, digits, ropes, the edges of round
// sprites), so both work on whole blocks of 4, 8 or 16 bytes instead of calling memcpy or
// testing byte by byte. The blocks are compiler vector types: SSE2 where the target has it,
// plain integer code elsewhere.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace row_copy {

typedef uint8_t Block16 __attribute__((vector_size(16)));
typedef uint8_t Block8 __attribute__((vector_size(8)));
typedef uint8_t Block4 __attribute__((vector_size(4)));

// Blocks are passed by reference only: targets without vector registers pass them by value
// in a way that changed between compiler versions.
template <typename Block>
inline void load(Block& b, const uint8_t* p) {
  std::memcpy(&b, p, sizeof b);
}
template <typename Block>
inline void store(uint8_t* p, const Block& b) {
  std::memcpy(p, &b, sizeof b);
}

// Runs make(block, to + i, from + i) over a row of n >= sizeof(Block) bytes and stores each block
// at to + i. A row that is not a whole number of blocks ends with a block that overlaps the one
// before; that block is made before anything is stored, so the bytes both cover get the same
// value twice and no block is read back right after a store covering half of it (a stall).
template <typename Block, typename Make>
inline void byBlocks(uint8_t* to, const uint8_t* from, int32_t n, Make make) {
  constexpr int32_t size = int32_t(sizeof(Block));
  Block last, block;
  make(last, to + n - size, from + n - size);
  for (int32_t i = 0; i + size < n; i += size) {
    make(block, to + i, from + i);
    store(to + i, block);
  }
  store(to + n - size, last);
}

// byBlocks with the largest block that fits the row, byte by byte below 4 bytes.
template <typename Make, typename MakeByte>
inline void byRow(uint8_t* to, const uint8_t* from, int32_t n, Make make, MakeByte makeByte) {
  if (n >= 16)
    byBlocks<Block16>(to, from, n, make);
  else if (n >= 8)
    byBlocks<Block8>(to, from, n, make);
  else if (n >= 4)
    byBlocks<Block4>(to, from, n, make);
  else
    for (int32_t i = 0; i < n; ++i) makeByte(to[i], from[i]);
}

// Copies n bytes, size x count <= n <= 2 x size x count, as count blocks from the start and
// count blocks ending at the end, all read before any is stored.
template <typename Block, int count>
inline void copyEnds(uint8_t* to, const uint8_t* from, int32_t n) {
  constexpr int32_t size = int32_t(sizeof(Block));
  Block head[count], tail[count];
  for (int k = 0; k < count; ++k) {
    load(head[k], from + k * size);
    load(tail[k], from + n - (count - k) * size);
  }
  for (int k = 0; k < count; ++k) {
    store(to + k * size, head[k]);
    store(to + n - (count - k) * size, tail[k]);
  }
}

// Copies n bytes. Source and destination must be distinct. Runs of one length class take the
// same branches whatever their exact length, so the varying runs of round sprites do not
// mislead the branch predictor as a loop over the run would.
inline void copyRun(uint8_t* to, const uint8_t* from, int32_t n) {
  if (n > 128)
    std::memcpy(to, from, size_t(n));
  else if (n > 64)
    copyEnds<Block16, 4>(to, from, n);
  else if (n > 32)
    copyEnds<Block16, 2>(to, from, n);
  else if (n >= 16)
    copyEnds<Block16, 1>(to, from, n);
  else if (n >= 8)
    copyEnds<Block8, 1>(to, from, n);
  else if (n >= 4)
    copyEnds<Block4, 1>(to, from, n);
  else
    for (int32_t i = 0; i < n; ++i) to[i] = from[i];
}

// Copies n bytes except those equal to skip, which leave the destination as it was. Source and
// destination must be distinct.
inline void copySkipping(uint8_t* to, const uint8_t* from, int32_t n, uint8_t skip) {
  byRow(
      to, from, n,
      [skip](auto& block, const uint8_t* destination, const uint8_t* source) {
        using Block = std::remove_reference_t<decltype(block)>;
        Block opaque, under;
        load(opaque, source);
        load(under, destination);
        const Block keep = reinterpret_cast<Block>(opaque != skip);  // 0xFF where not skip
        block = (opaque & keep) | (under & ~keep);
      },
      [skip](uint8_t& out, uint8_t in) {
        if (in != skip) out = in;
      });
}

// Copies the opaque run [p, p + n) of a row of w bytes whose other bytes are either skip or
// copied anyway. A run shorter than a block is done as a whole block around it, skipping: the
// block stays inside the row, and its bytes outside the run are transparent (left alone) or
// belong to neighbouring opaque runs (copied with the same value).
inline void copyRunInRow(uint8_t* to, const uint8_t* from, int32_t p, int32_t n, int32_t w,
                         uint8_t skip) {
  if (n >= 4 || w < 4) {
    copyRun(to + p, from + p, n);
    return;
  }
  const int32_t start = p + 4 <= w ? p : w - 4;
  copySkipping(to + start, from + start, 4, skip);
}

}  // namespace row_copy
