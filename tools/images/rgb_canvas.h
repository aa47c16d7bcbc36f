// A true-colour painting surface for scenery: shapes are painted over one another with
// supersampled coverage, and the finished picture is quantised to a palette afterwards.
#pragma once

#include <functional>
#include <vector>

#include "images/colour.h"
#include "images/indexed_image.h"
#include "images/palette_table.h"

namespace images {

using ColourFn = std::function<Colour(float x, float y)>;
using AlphaFn = std::function<float(float x, float y)>;

class RgbCanvas {
 public:
  RgbCanvas(int w, int h, Colour fill = {});

  Colour& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const Colour& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

  // Every pixel becomes the average of colour over samples x samples points inside it.
  void shade(const ColourFn& colour, int samples = 2);
  // Paints over the pixels of the box [x0, x1) x [y0, y1) (clipped): at each sample point the
  // shape's alpha (0 to 1) mixes its colour over what is there.
  void paint(int x0, int y0, int x1, int y1, const AlphaFn& alpha, const ColourFn& colour,
             int samples = 3);
  // Paints an indexed picture at (x, y), each pixel a square of scale x scale, in the palette's
  // colours; clear pixels are skipped.
  void place(const IndexedImage& picture, const PaletteTable& palette, int x, int y, int scale = 1);

  int width;
  int height;
  std::vector<Colour> pixels;
};

}  // namespace images
