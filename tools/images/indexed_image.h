// A plain 8-bit palette-index picture as the asset tools build it: no hot spot, masks or run
// tables, just rows of indices, so the generators can draw and compose freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

constexpr uint8_t kClear = 253;  // the transparent index of every picture

struct IndexedImage {
  IndexedImage() = default;
  IndexedImage(int w, int h, uint8_t value = kClear)
      : width(w), height(h), pixels(size_t(w) * size_t(h), value) {}

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Writes only inside the picture, so drawing code may run off its edges.
  void put(int x, int y, uint8_t value) {
    if (contains(x, y)) at(x, y) = value;
  }
  // Copies source with its top-left corner at (x, y); clear pixels of source are skipped.
  void blit(const IndexedImage& source, int x, int y);
  IndexedImage mirrored() const;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace images
