// Two-dimensional byte storage: image pixels, collision masks and the cells of text objects.
#pragma once

#include <cstdint>

class ByteGrid {
 public:
  ByteGrid() = default;
  ~ByteGrid() { release(); }
  ByteGrid(const ByteGrid&) = delete;
  ByteGrid& operator=(const ByteGrid&) = delete;

  // Frees owned bytes and allocates width x height bytes, all 0. A negative or zero size leaves
  // an empty grid; a size whose byte count does not fit 31 bits too.
  void resize(int32_t width, int32_t height);
  // Frees owned bytes and takes width x height foreign bytes without owning them (an empty grid
  // for sizes resize would refuse).
  void attach(uint8_t* bytes, int32_t width, int32_t height);
  // Frees owned bytes and empties the grid.
  void release();
  void fill(uint8_t value);
  bool contains(int32_t x, int32_t y) const {
    return data != nullptr && x >= 0 && y >= 0 && x < width && y < height;
  }
  uint8_t get(int32_t x, int32_t y) const { return data[y * stride + x]; }
  void set(int32_t x, int32_t y, uint8_t value) { data[y * stride + x] = value; }
  uint8_t* row(int32_t y) { return data + y * stride; }
  const uint8_t* row(int32_t y) const { return data + y * stride; }

  uint8_t* data = nullptr;
  int32_t byteCount = 0;
  bool ownsData = false;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};
