// Bevelled shapes: shadow, outline and fill. Coverage comes straight from the distance at the
// pixel's centre (half a pixel either side of the edge), which is as smooth as supersampling for
// true distance fields and many times cheaper for lettering made of dozens of strokes.
#include "images/bevel_painter.h"

#include <algorithm>
#include <cmath>

namespace images {
namespace {

// Paints shapes given as signed distances, negative inside. paintBevelled lays down the offset
// shadow, then the outline, then the bevelled fill, so the outline is left showing only around the
// fill; paintFlat needs a single coat. The BevelStyle setters change the style in place and return
// it, so they chain onto the result of filled.
float coverage(float distance) {
  return std::clamp(0.5f - distance, 0.f, 1.f);
}

}  // namespace

BevelStyle& BevelStyle::rim(float width, Colour away, Colour towards, float strength) {
  bevel = width;
  dark = away;
  light = towards;
  rimStrength = strength;
  return *this;
}

BevelStyle& BevelStyle::edge(float width, Colour colour) {
  outlineWidth = width;
  outline = colour;
  return *this;
}

BevelStyle& BevelStyle::shadow(float dx, float dy, float alpha) {
  shadowX = dx;
  shadowY = dy;
  shadowAlpha = alpha;
  return *this;
}

BevelStyle& BevelStyle::sheen(float amount) {
  gloss = amount;
  return *this;
}

BevelStyle& BevelStyle::flat() {
  outlineWidth = 0;
  shadowAlpha = 0;
  return *this;
}

BevelStyle filled(Colour top, Colour bottom) {
  BevelStyle style;
  style.top = top;
  style.bottom = bottom;
  return style;
}

void paintBevelled(RgbCanvas& canvas, const DistanceFn& shape, Area area, const BevelStyle& s) {
  const int x0 = int(std::floor(area.left)), y0 = int(std::floor(area.top));
  const int x1 = int(std::ceil(area.right)) + 1, y1 = int(std::ceil(area.bottom)) + 1;
  const float grow = s.outlineWidth;
  if (s.shadowAlpha > 0) {
    canvas.paint(
        x0, y0, x1 + int(s.shadowX) + 1, y1 + int(s.shadowY) + 1,
        [&](float x, float y) {
          // Tested against the outline's width, so the shadow is that of the outlined shape and
          // not of the bare fill.
          return shape(x - s.shadowX, y - s.shadowY) < grow ? s.shadowAlpha : 0.f;
        },
        [](float, float) {
          return Colour{0.02f, 0.02f, 0.08f};
        });
  }
  if (grow > 0)
    canvas.paint(
        x0 - int(grow) - 1, y0 - int(grow) - 1, x1 + int(grow) + 1, y1 + int(grow) + 1,
        [&](float x, float y) { return shape(x, y) < grow ? 1.f : 0.f; },
        [&](float, float) { return s.outline; });
  canvas.paint(
      x0 - 1, y0 - 1, x1 + 1, y1 + 1, [&](float x, float y) { return coverage(shape(x, y)); },
      [&](float x, float y) {
        float t = std::clamp((y - float(y0)) / float(std::max(1, y1 - y0)), 0.f, 1.f);
        Colour c = mix(s.top, s.bottom, t);
        float d = shape(x, y);
        const float h = 0.5f;
        float gx = shape(x + h, y) - shape(x - h, y), gy = shape(x, y + h) - shape(x, y - h);
        float gl = std::hypot(gx, gy);
        // The distance grows outwards, so its gradient points out of the shape. With y down, the
        // light lies towards (-0.62, -0.78): a top edge, gradient (0, -1), gives 0.78 and turns
        // light, a bottom edge gives -0.78 and turns dark. Where the gradient vanishes the rim has
        // no effect.
        float facing = gl > 0 ? (-0.62f * gx - 0.78f * gy) / gl : 0;
        // Strongest at the edge and gone at the bevel's depth: with bevel 3 and strength 0.6, a
        // point 1.5 pixels inside gets 0.3.
        float rim = (1 - std::clamp(-d / s.bevel, 0.f, 1.f)) * s.rimStrength;
        if (facing > 0)
          c = mix(c, s.light, rim * facing);
        else
          c = mix(c, s.dark, rim * -facing);
        // Fades from the full gloss at the top row to nothing at half height; at t = 0.25 half of
        // it is left.
        if (s.gloss > 0 && t < 0.5f) c = mix(c, Colour{1, 1, 1}, s.gloss * (0.5f - t) * 2);
        return c;
      },
      1);
}

void paintFlat(RgbCanvas& canvas, const DistanceFn& shape, Area area, const ColourFn& colour) {
  canvas.paint(
      int(std::floor(area.left)) - 1, int(std::floor(area.top)) - 1, int(std::ceil(area.right)) + 2,
      int(std::ceil(area.bottom)) + 2, [&](float x, float y) { return coverage(shape(x, y)); },
      colour, 1);
}

}  // namespace images
