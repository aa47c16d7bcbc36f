// The composing canvas of the drawn front ends.
#include "shell/rgb_canvas.h"

#include <algorithm>

RgbCanvas::RgbCanvas(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), rgb(0, 0, 0)) {}

void RgbCanvas::fillRect(int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour) {
  const int32_t left = std::max(x, 0);
  const int32_t top = std::max(y, 0);
  const int32_t right = std::min(x + w, width_);
  const int32_t bottom = std::min(y + h, height_);
  // A rectangle wholly left of the canvas gives right < left (x -5, w 3: left 0, right -2);
  // std::max then makes the range empty rather than reversed.
  for (int32_t row = top; row < bottom; ++row)
    std::fill(this->row(row) + left, this->row(row) + std::max(left, right), colour);
}

void RgbCanvas::frameRect(int32_t x, int32_t y, int32_t w, int32_t h, Rgb topLeft,
                          Rgb bottomRight) {
  if (w <= 0 || h <= 0) return;
  fillRect(x, y, w, 1, topLeft);
  fillRect(x, y, 1, h, topLeft);
  // Bottom and right are drawn last, so the top right and bottom left corners take the bottomRight
  // colour.
  fillRect(x, y + h - 1, w, 1, bottomRight);
  fillRect(x + w - 1, y, 1, h, bottomRight);
}
