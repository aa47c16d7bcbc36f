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

  // Chainable settings, so that a style reads as one expression where it is used.
  BevelStyle& rim(float width, Colour away, Colour towards = {1, 1, 1}, float strength = 0.6f);
  BevelStyle& edge(float width, Colour colour = {0.05f, 0.04f, 0.1f});
  BevelStyle& shadow(float dx, float dy, float alpha = 0.45f);
  BevelStyle& sheen(float amount);
  BevelStyle& flat();  // no outline and no shadow
};

// A fill from top colour to bottom colour with the default rim, outline and shadow.
BevelStyle filled(Colour top, Colour bottom);

// The part of the canvas a shape may touch (its shadow and outline add to it).
struct Area {
  float left, top, right, bottom;
};

using DistanceFn = std::function<float(float x, float y)>;

// Paints shape (a signed distance, negative inside) within area.
void paintBevelled(RgbCanvas& canvas, const DistanceFn& shape, Area area, const BevelStyle& style);
// Paints shape in the colours of a colour function, without rim, outline or shadow.
void paintFlat(RgbCanvas& canvas, const DistanceFn& shape, Area area, const ColourFn& colour);

}  // namespace images
