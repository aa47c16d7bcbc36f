// Signed distance shapes and their cushion shading.
#include "images/shape_painter.h"

#include <algorithm>
#include <cmath>

namespace images {
namespace sdf {

// Measures signed distances in pixels to simple shapes and paints them into a ShadedSprite.
// ShapePainter::fill samples a shape inside each pixel and lights it from the distance's slope,
// while tint and cut alter what is already there. Call order matters: a later fill overwrites the
// material, part, shade and depth of the pixels it covers, including earlier tints.
float circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  // Scaled circle distance: exact on the axes, close enough elsewhere for small sprites.
  float k = std::hypot((x - cx) / rx, (y - cy) / ry);
  return (k - 1) * std::min(rx, ry);
}

float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // A segment of zero length keeps t at 0 and becomes a round dot of radius r.
  float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
  return std::hypot(px - dx * t, py - dy * t) - r;
}

float box(float x, float y, float cx, float cy, float hw, float hh, float round) {
  // The box is shrunk by round on each side and grown back by the final subtraction, which rounds
  // the corners without changing the outer size.
  float qx = std::fabs(x - cx) - hw + round, qy = std::fabs(y - cy) - hh + round;
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - round;
}

float polygon(float x, float y, const std::vector<float>& xy) {
  const size_t n = xy.size() / 2;
  float best = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
    // Each edge crossed to the right of the point flips inside. The uneven comparison skips
    // horizontal edges, so yj - yi is never 0 here, and counts a corner shared by two edges
    // correctly.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside ? -best : best;
}

}  // namespace sdf

namespace {
constexpr int kSamples = 4;
}

void ShapePainter::fill(const Sdf& shape, int material, int part, const Relief& relief) {
  // A step of 4 per call exceeds the 1.5 depth margin in ShadedSprite::toIndexed, so a later fill
  // with another part number gets an edge line against earlier ones.
  layer_ += 4;
  const float bottom = relief.bottom > 0 ? relief.bottom : float(sprite_.height);
  const float lx = -0.62f, ly = -0.78f;  // towards the light
  for (int y = 0; y < sprite_.height; ++y)
    for (int x = 0; x < sprite_.width; ++x) {
      int inside = 0;
      float shade = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          float sx = float(x) + (float(i) + 0.5f) / kSamples;
          float sy = float(y) + (float(j) + 0.5f) / kSamples;
          float d = shape(sx, sy);
          if (d > 0) continue;
          ++inside;
          const float h = 0.35f;
          float gx = shape(sx + h, sy) - shape(sx - h, sy);
          float gy = shape(sx, sy + h) - shape(sx, sy - h);
          float gl = std::hypot(gx, gy);
          // Dividing by gl leaves only the direction, so the step h and the steepness of the
          // distance function do not affect the light.
          float facing = gl > 0 ? (gx * lx + gy * ly) / gl : 0;  // outward normal towards light
          // Runs from 1 at the shape's edge to 0 at bevel pixels inside. With the default relief,
          // halfway down, an upper-left edge gets about 0.55 + 0.45 = 1.0 and a lower-right one
          // about 0.1.
          float slope = 1 - std::clamp(-d / relief.bevel, 0.f, 1.f);
          float along =
              std::clamp((sy - relief.top) / std::max(bottom - relief.top, 1.f), 0.f, 1.f);
          shade += relief.base + relief.gradient * (0.5f - along) + relief.rim * slope * facing;
        }
      // At least 8 of the 16 samples must be inside. The shade is then averaged over those inside
      // only, so partly covered pixels are not darkened.
      if (inside * 2 < kSamples * kSamples) continue;
      ShadedPixel& p = sprite_.at(x, y);
      p.material = int16_t(material);
      p.part = int16_t(part);
      p.shade = std::clamp(shade / float(inside), 0.f, 1.f);
      p.depth = layer_;
    }
}

void ShapePainter::tint(const Sdf& shape, float delta) {
  for (int y = 0; y < sprite_.height; ++y)
    for (int x = 0; x < sprite_.width; ++x) {
      ShadedPixel& p = sprite_.at(x, y);
      if (p.material < 0 || shape(float(x) + 0.5f, float(y) + 0.5f) > 0) continue;
      p.shade = std::clamp(p.shade + delta, 0.f, 1.f);
    }
}

// A cut pixel returns to material -1, so toIndexed leaves it empty and treats its filled
// neighbours as outer edge.
void ShapePainter::cut(const Sdf& shape) {
  for (int y = 0; y < sprite_.height; ++y)
    for (int x = 0; x < sprite_.width; ++x)
      if (shape(float(x) + 0.5f, float(y) + 0.5f) <= 0) sprite_.at(x, y) = ShadedPixel();
}

}  // namespace images
