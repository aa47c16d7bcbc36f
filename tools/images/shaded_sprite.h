// A sprite while it is being drawn: each pixel holds a material (one ramp of the palette), a
// shade from 0 (darkest) to 1 (lightest) and the part it belongs to, or nothing. Turning it into
// palette indices picks ramp shades with an ordered dither and draws outlines: the outer edge in
// ink, edges between parts in the darkest shade of the nearer part.
#pragma once

#include <cstdint>
#include <vector>

#include "images/indexed_image.h"
#include "images/palette_table.h"

namespace images {

struct ShadedPixel {
  int16_t material = -1;  // index into the material list; -1 empty
  int16_t part = -1;      // parts with different numbers get an edge line between them
  float shade = 0;
  float depth = 0;  // larger is nearer the viewer
};

struct IndexingStyle {
  int outline = -1;       // palette index of the outer edge; -1 for none
  bool partEdges = true;  // line the edges between parts
  float dither = 0.6f;    // ordered dither between neighbouring shades (0 none, 1 full)
};

class ShadedSprite {
 public:
  ShadedSprite(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
  ShadedPixel& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const ShadedPixel& at(int x, int y) const {
    return pixels[size_t(y) * size_t(width) + size_t(x)];
  }
  bool filled(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && at(x, y).material >= 0;
  }
  // materials[m] is the ramp of material m.
  IndexedImage toIndexed(const std::vector<Ramp>& materials, const IndexingStyle& style) const;

  int width;
  int height;
  std::vector<ShadedPixel> pixels;
};

// The shade of a ramp that a value from 0 to 1 falls on at a pixel, with ordered dither.
uint8_t rampShade(const Ramp& ramp, float shade, int x, int y, float dither);

}  // namespace images
