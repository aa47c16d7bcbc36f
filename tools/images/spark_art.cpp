// Resource 248: the spark, a 12 x 12 flash shown for three frames where a harpoon is fired or a
// bubble bursts: a white-hot core with eight golden rays, no outline.
#include <cmath>

#include "images/picture_generators.h"
#include "images/shape_painter.h"

namespace images {

IndexedImage drawSpark(const ArtContext& art) {
  std::vector<float> star;
  for (int k = 0; k < 16; ++k) {
    float angle = float(k) * 3.14159265f / 8.0f;
    float radius = k % 2 == 1 ? 1.7f : (k % 4 == 0 ? 6.0f : 4.1f);
    star.push_back(6.0f + radius * std::sin(angle));
    star.push_back(6.0f - radius * std::cos(angle));
  }
  IndexedImage spark(12, 12);
  const Ramp gold = art.sprites.ramp("gold");
  const uint8_t white = art.colour("white");
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      if (sdf::polygon(px, py, star) > 0.35f) continue;
      float r = std::hypot(px - 6, py - 6);
      spark.at(x, y) = r < 1.6f ? white : rampShade(gold, 1.05f - r / 7.0f, x, y, 0);
    }
  return spark;
}

}  // namespace images
