// Supersampled painting on the true-colour canvas.
#include "images/rgb_canvas.h"

#include <algorithm>

namespace images {

// Keeps the picture as one row-major array of colours that later calls paint over. shade replaces
// every pixel, paint blends a shape by its coverage, and place copies palette colours without
// smoothing. The at accessor does no bounds check, so the painting methods clip first.
RgbCanvas::RgbCanvas(int w, int h, Colour fill)
    : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

void RgbCanvas::shade(const ColourFn& colour, int samples) {
  // samples must be at least 1. With 2, the points lie at 0.25 and 0.75 on each axis and weigh a
  // quarter each.
  const float step = 1.0f / float(samples);
  const float weight = 1.0f / float(samples * samples);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Colour sum;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i)
          sum = sum +
                colour(float(x) + (float(i) + 0.5f) * step, float(y) + (float(j) + 0.5f) * step);
      at(x, y) = sum * weight;
    }
}

void RgbCanvas::paint(int x0, int y0, int x1, int y1, const AlphaFn& alpha, const ColourFn& colour,
                      int samples) {
  // A box wholly outside the canvas ends up empty, and the loops do nothing.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  const float step = 1.0f / float(samples);
  const float weight = 1.0f / float(samples * samples);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Colour painted;
      float cover = 0;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
          float sx = float(x) + (float(i) + 0.5f) * step, sy = float(y) + (float(j) + 0.5f) * step;
          float a = clamp01(alpha(sx, sy));
          if (a <= 0) continue;
          painted = painted + colour(sx, sy) * a;
          cover += a;
        }
      if (cover <= 0) continue;
      Colour& here = at(x, y);
      // painted already carries its alpha, so it is scaled by weight alone. With 3 x 3 samples and
      // a cover of 4.5, half the old colour stays.
      here = here * (1 - cover * weight) + painted * weight;
    }
}

void RgbCanvas::place(const IndexedImage& picture, const PaletteTable& palette, int x, int y,
                      int scale) {
  for (int r = 0; r < picture.height * scale; ++r)
    for (int c = 0; c < picture.width * scale; ++c) {
      // Walks target pixels: at scale 2, columns 0 and 1 both read source column 0.
      uint8_t v = picture.at(c / scale, r / scale);
      int px = x + c, py = y + r;
      if (v == kClear || px < 0 || py < 0 || px >= width || py >= height) continue;
      Rgb rgb = palette.colour(v);
      at(px, py) = {float(rgb.r) / 255.f, float(rgb.g) / 255.f, float(rgb.b) / 255.f};
    }
}

}  // namespace images
