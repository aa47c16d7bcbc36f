// Solid shapes with a bevelled rim, an outline and a drop shadow on the true-colour canvas: the
// lettering, panels and props of the title and interlude backdrops.
#pragma once

#include <functional>

#include "images/colour.h"
#include "images/rgb_canvas.h"

namespace images {

struct BevelStyle {
  Colour top, bottom;     // fill, from the shape's top row to its bottom row
  Colour light{1, 1, 1};  // the rim facing the light (upper left) turns towards this
  Colour dark{0, 0, 0};   // the rim facing away turns towards this
  float bevel = 3;        // rim width in pixels
  float rimStrength = 0.6f;
  Colour outline{0.05f, 0.04f, 0.1f};
  float outlineWidth = 2;  // 0 for none
  float shadowX = 3, shadowY = 3;
  float shadowAlpha = 0.45f;  // 0 for none
  float gloss = 0;            // a soft white sheen over the upper half
};

using DistanceFn = std::function<float(float x, float y)>;

// Paints shape (a signed distance, negative inside) within the box [x0, x1) x [y0, y1).
void paintBevelled(RgbCanvas& canvas, const DistanceFn& shape, int x0, int y0, int x1, int y1,
                   const BevelStyle& style);

}  // namespace images
