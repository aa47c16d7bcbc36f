// Indexing shaded sprites.
#include "images/shaded_sprite.h"

#include <cmath>

namespace images {

// Turns shaded pixels into palette indices. toIndexed gives each filled pixel the outline, the
// darkest ramp shade or a shade chosen by rampShade, which moves the level by a 4 x 4 threshold
// pattern and clamps it to the ramp. With 5 shades, shade 0.6 and dither 0.6, level 2.4 becomes
// shade 2 or 3 depending on the pixel.
uint8_t rampShade(const Ramp& ramp, float shade, int x, int y, float dither) {
  static const int kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  float threshold = (float(kOrder[y & 3][x & 3]) + 0.5f) / 16.f - 0.5f;
  float level = shade * float(ramp.count - 1) + threshold * dither;
  int k = int(std::floor(level + 0.5f));
  if (k < 0) k = 0;
  if (k > ramp.count - 1) k = ramp.count - 1;
  return uint8_t(ramp.first + k);
}

IndexedImage ShadedSprite::toIndexed(const std::vector<Ramp>& materials,
                                     const IndexingStyle& style) const {
  IndexedImage out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const ShadedPixel& p = at(x, y);
      if (p.material < 0) continue;
      const Ramp& ramp = materials[size_t(p.material)];
      // Pixels beyond the image count as unfilled, so a shape touching the border is outlined
      // there too.
      bool outer = !filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1);
      if (outer && style.outline >= 0) {
        out.at(x, y) = uint8_t(style.outline);
        continue;
      }
      bool edge = false;
      if (style.partEdges) {
        // A pixel lies on an edge when a neighbour of another part is clearly behind it.
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4 && !edge; ++k) {
          if (!filled(x + dx[k], y + dy[k])) continue;
          const ShadedPixel& n = at(x + dx[k], y + dy[k]);
          // Only the nearer part gets the line, which keeps it from doubling. The 1.5 margin
          // ignores small depth differences.
          if (n.part != p.part && n.depth < p.depth - 1.5f) edge = true;
        }
      }
      out.at(x, y) = edge ? uint8_t(ramp.first) : rampShade(ramp, p.shade, x, y, style.dither);
    }
  return out;
}

}  // namespace images
