// A picture of 32-bit colours (0xAARRGGBB) that a drawn front end composes the window from: the
// game's 8-bit picture shown through its palette, and the shell drawn around and over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Rgb = uint32_t;

constexpr Rgb rgb(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

class RgbCanvas {
 public:
  RgbCanvas(int32_t width, int32_t height);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  const Rgb* pixels() const { return pixels_.data(); }
  Rgb* row(int32_t y) { return pixels_.data() + size_t(y) * size_t(width_); }

  // Every drawing operation clips to the canvas.
  void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour);
  // A one-pixel frame: top and left in one colour, bottom and right in the other (a raised
  // bevel with light first, a sunken one with dark first).
  void frameRect(int32_t x, int32_t y, int32_t w, int32_t h, Rgb topLeft, Rgb bottomRight);
  void setPixel(int32_t x, int32_t y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
  }

 private:
  int32_t width_;
  int32_t height_;
  std::vector<Rgb> pixels_;
};
