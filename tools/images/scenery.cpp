// Shared scenery pieces.
#include "images/scenery.h"

#include <cmath>

#include "images/noise.h"

namespace images {

// Computes scenery values for one point at a time: a sky colour, a hill line's y, and star, glow
// or stone brightness. Nothing is stored between calls; the variation comes from noise keyed by
// position and seed, so the same arguments repeat the same picture.
Colour gradient(const std::vector<GradientStop>& stops, float t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].at) {
      // Here t lies above the previous stop and at or below this one, so the divisor is positive
      // even when two stops share a position.
      float k = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return mix(stops[i - 1].colour, stops[i].colour, smoothstep(0, 1, k));
    }
  return stops.back().colour;
}

float ridge(float x, float base, float amplitude, float wavelength, uint32_t seed, int octaves) {
  return base - amplitude * ridgeNoise(x / wavelength, octaves, seed);
}

float stars(float x, float y, float density, uint32_t seed) {
  const float cell = 7.0f;
  int cx = int(std::floor(x / cell)), cy = int(std::floor(y / cell));
  if (hashNoise(cx, cy, seed) > density) return 0;
  // One star per chosen cell, at a random spot in it.
  float sx = (float(cx) + 0.2f + 0.6f * hashNoise(cx, cy, seed + 1)) * cell;
  // The star stays between 0.2 and 0.8 of its 7-pixel cell, at least 1.4 pixels from the border,
  // and its radius is at most 0.95. It never reaches a neighbouring cell, so testing the point's
  // own cell is enough.
  float sy = (float(cy) + 0.2f + 0.6f * hashNoise(cx, cy, seed + 2)) * cell;
  float strength = 0.35f + 0.65f * hashNoise(cx, cy, seed + 3);
  float size = 0.45f + 0.5f * strength;
  float d = std::hypot(x - sx, y - sy);
  return d < size ? strength : 0;
}

float glow(float x, float y, float cx, float cy, float radius) {
  float d = std::hypot(x - cx, y - cy) / radius;
  return d >= 1 ? 0 : (1 - d) * (1 - d);
}

float stoneCourse(float x, float y, float w, float h, float& tone, uint32_t seed) {
  int row = int(std::floor(y / h));
  // Testing != 0 rather than == 1 keeps the half-stone offset on negative odd rows, where row % 2
  // is -1.
  float shifted = x + (row % 2 != 0 ? w / 2 : 0);
  int column = int(std::floor(shifted / w));
  float fx = shifted - float(column) * w, fy = y - float(row) * h;
  tone = hashNoise(column, row, seed);
  float edge = std::fmin(std::fmin(fx, w - fx), std::fmin(fy, h - fy));
  return smoothstep(0.3f, 1.1f, edge);
}

}  // namespace images
