// The bubbles: glossy red balls lit from the upper left, with a hard window-like highlight, a
// soft glow of reflected light along the lower right rim and a dark rim that keeps them apart
// from the backdrop. Drawn at each size rather than scaled, so the small ones stay crisp.
#include <cmath>

#include "images/picture_generators.h"
#include "images/shaded_sprite.h"

namespace images {

IndexedImage drawBubble(const ArtContext& art, int size) {
  const Ramp red = art.sprites.ramp("red");
  const uint8_t white = art.colour("white");
  const float radius = float(size) / 2.0f;
  const int samples = 4;
  // Small bubbles get fewer shades and no dither: at 10 pixels every pixel must count.
  const float dither = size >= 40 ? 0.55f : 0.0f;
  IndexedImage out(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float shade = 0, gloss = 0;
      int inside = 0;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
          float dx = (float(x) + (float(i) + 0.5f) / samples - radius) / radius;
          float dy = (float(y) + (float(j) + 0.5f) / samples - radius) / radius;
          float d2 = dx * dx + dy * dy;
          if (d2 > 1) continue;
          ++inside;
          float nz = std::sqrt(1 - d2);
          // Key light from the upper left and in front.
          float lambert = (-0.50f * dx - 0.62f * dy + 0.60f * nz + 0.25f) / 1.25f;
          float s = 0.10f + 0.80f * (lambert < 0 ? 0 : lambert);
          // Light bounced back from below and behind lifts the lower right rim.
          float bounce = std::pow(1 - nz, 1.5f) * smoothstep(0.1f, 0.9f, 0.6f * dx + 0.8f * dy);
          s += 0.55f * bounce;
          // The rim darkens where the surface turns away.
          s *= 0.55f + 0.45f * std::pow(nz, 0.35f);
          // A soft sheen around the highlight.
          float sx = dx + 0.36f, sy = dy + 0.40f;
          s += 0.55f * std::exp(-(sx * sx + sy * sy) / 0.06f);
          shade += s;
          // The window highlight: an oval up and to the left.
          float hx = (dx + 0.36f) / 0.22f, hy = (dy + 0.42f) / 0.15f;
          gloss += hx * hx + hy * hy < 1 ? 1.0f : 0.0f;
        }
      if (inside * 2 < samples * samples) continue;
      shade /= float(inside);
      float glossShare = gloss / float(inside);
      uint8_t index;
      if (glossShare > 0.5f) {
        index = white;
      } else {
        if (glossShare > 0.1f) shade = std::fmax(shade, 0.92f);
        index = rampShade(red, shade, x, y, dither);
      }
      out.at(x, y) = index;
    }
  // A dark rim in the deepest red, one pixel inside the edge.
  IndexedImage rimmed = out;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (out.at(x, y) == kClear) continue;
      auto clear = [&](int px, int py) {
        return !out.contains(px, py) || out.at(px, py) == kClear;
      };
      if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))
        rimmed.at(x, y) = uint8_t(red.first);
    }
  return rimmed;
}

std::vector<IndexedImage> drawBubbles(const ArtContext& art) {
  return {drawBubble(art, 80), drawBubble(art, 40), drawBubble(art, 20), drawBubble(art, 10)};
}

}  // namespace images
