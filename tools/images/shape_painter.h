// Flat shapes with relief for small sprites (digits, icons, the pointer): each shape is a
// signed distance function (negative inside) painted over a shaded sprite with supersampled
// coverage, shaded like a cushion lit from the upper left: bright along its upper-left edges,
// dark along the lower-right ones, and a gentle gradient from top to bottom.
#pragma once

#include <functional>
#include <vector>

#include "images/shaded_sprite.h"

namespace images {

using Sdf = std::function<float(float x, float y)>;

namespace sdf {
float circle(float x, float y, float cx, float cy, float r);
float ellipse(float x, float y, float cx, float cy, float rx, float ry);
// A stroke from a to b with round ends.
float segment(float x, float y, float ax, float ay, float bx, float by, float r);
// A box with rounded corners; cx, cy the centre, hw, hh the half sizes.
float box(float x, float y, float cx, float cy, float hw, float hh, float round);
// A polygon, its corners in order (either way round).
float polygon(float x, float y, const std::vector<float>& xy);
}  // namespace sdf

struct Relief {
  Relief() = default;
  Relief(float base_, float bevel_, float rim_, float gradient_)
      : base(base_), bevel(bevel_), rim(rim_), gradient(gradient_) {}

  float base = 0.55f;         // shade of the flat middle
  float bevel = 2.0f;         // width of the sloping rim in pixels
  float rim = 0.45f;          // how much the rim is lit or shaded
  float gradient = 0.25f;     // top lighter than bottom over the shape's height
  float top = 0, bottom = 0;  // rows the gradient runs between (bottom 0: the sprite's height)
};

class ShapePainter {
 public:
  explicit ShapePainter(ShadedSprite& sprite) : sprite_(sprite) {}
  // Paints shape with material over everything painted before (each call lies on top).
  void fill(const Sdf& shape, int material, int part, const Relief& relief = Relief());
  // Changes the shade of pixels already painted inside shape by delta (highlights, shadows).
  void tint(const Sdf& shape, float delta);
  // Empties the pixels inside shape (holes).
  void cut(const Sdf& shape);

 private:
  ShadedSprite& sprite_;
  float layer_ = 0;
};

}  // namespace images
