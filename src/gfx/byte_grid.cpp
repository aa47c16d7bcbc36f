// Two-dimensional byte storage.
#include "gfx/byte_grid.h"

#include <cstring>
#include <new>

void ByteGrid::resize(int32_t w, int32_t h) {
  release();
  if (w <= 0 || h <= 0 || int64_t(w) * h > INT32_MAX) return;
  // Zeroed, so that an image nobody drew into (a frame that failed to decode) still has defined
  // pixels, masks and run table.
  data = new (std::nothrow) uint8_t[size_t(w) * size_t(h)]();
  if (!data) return;
  ownsData = true;
  width = w;
  height = h;
  stride = w;
  byteCount = w * h;
}

void ByteGrid::attach(uint8_t* bytes, int32_t w, int32_t h) {
  release();
  if (!bytes || w <= 0 || h <= 0 || int64_t(w) * h > INT32_MAX) return;
  data = bytes;
  ownsData = false;
  width = w;
  height = h;
  stride = w;
  byteCount = w * h;
}

void ByteGrid::release() {
  if (ownsData) delete[] data;
  data = nullptr;
  ownsData = false;
  width = height = stride = byteCount = 0;
}

void ByteGrid::fill(uint8_t value) {
  if (data) std::memset(data, value, size_t(byteCount));
}
