// Resource 257: the five item pictures, 30 x 23, in the order of the item kinds: two harpoons
// (two shots at a time), a violet gem (points only), a snowflake (the bubbles freeze), a
// suction-cup harpoon (the sticky harpoon) and a heart (an extra life).
#include <cmath>

#include "images/picture_generators.h"
#include "images/shape_painter.h"

namespace images {
namespace {

// Each picture is modelled as a shaded sprite from signed-distance shapes and only then turned
// into palette indices. The draw functions fill shapes with a material and a part number, and some
// then tint areas. They all end in finish, which supplies the ramps, ink outline and dither. The
// gem, snowflake and heart add highlight pixels after that step. drawItems returns the pictures in
// resource order, and the image tool rejects the set if a frame's size or their number is wrong.
constexpr int kW = 30, kH = 23;
constexpr float kPi = 3.14159265f;

// These values index the vector built by materials, so MaterialCount has to stay last to size it.
enum Material { Steel, Gold, Green, Cyan, Violet, Red, Ink, MaterialCount };

std::vector<Ramp> materials(const ArtContext& art) {
  std::vector<Ramp> m(MaterialCount);
  m[Steel] = art.sprites.ramp("steel");
  m[Gold] = art.sprites.ramp("gold");
  m[Green] = art.sprites.ramp("green");
  m[Cyan] = art.sprites.ramp("cyan");
  m[Violet] = art.sprites.ramp("violet");
  m[Red] = art.sprites.ramp("red");
  // A single palette entry is wrapped as a ramp of one shade, so ink fits the same table as the
  // real ramps.
  m[Ink] = {art.colour("ink"), 1};
  return m;
}

IndexedImage finish(const ArtContext& art, const ShadedSprite& sprite) {
  IndexingStyle style;
  style.outline = art.colour("ink");
  style.dither = 0.3f;
  return sprite.toIndexed(materials(art), style);
}

Relief relief(float bevel = 2.0f) {
  return Relief(0.58f, bevel, 0.5f, 0.3f);
}

// Negative inside the wavy shaft, measured sideways only. The centre line swings 1.3 pixels either
// way over a 7 pixel period: at y = top it is at cx, at top + 1.75 it is at cx + 1.3. Rows beyond
// the ends return 1, which counts as outside.
float wave(float x, float y, float cx, float top, float bottom, float radius) {
  if (y < top - radius || y > bottom + radius) return 1;
  float wx = cx + 1.3f * std::sin((y - top) * 2 * kPi / 7.0f);
  return std::fabs(x - wx) - radius;
}

// Uses two part numbers, part for the barbed head and part + 1 for the gold collar, so callers
// must leave both free.
void harpoonHead(ShapePainter& p, float cx, float top, int part) {
  const std::vector<float> head = {cx,         top,        cx + 5.4f,  top + 8.4f, cx + 2.4f,
                                   top + 7.0f, cx + 1.6f,  top + 9.6f, cx - 1.6f,  top + 9.6f,
                                   cx - 2.4f,  top + 7.0f, cx - 5.4f,  top + 8.4f};
  p.fill([&](float x, float y) { return sdf::polygon(x, y, head); }, Steel, part, relief(1.8f));
  p.fill([&](float x, float y) { return sdf::box(x, y, cx, top + 10.4f, 2.6f, 1.6f, 0.5f); }, Gold,
         part + 1, relief(1.2f));
}

IndexedImage doubleHarpoon(const ArtContext& art) {
  ShadedSprite s(kW, kH);
  ShapePainter p(s);
  // The parts are 0 and 1 for the first head and collar, 2 and 3 for the second, and 10 and 11 for
  // the shafts, so none coincide. Each shaft starts at top + 10, behind the collar, and its limit
  // of 21.6 + 1.5 = 23.1 carries it through the bottom row.
  for (int k = 0; k < 2; ++k) {
    float cx = k == 0 ? 8.5f : 21.5f, top = k == 0 ? 1.4f : 0.4f;
    p.fill([&](float x, float y) { return wave(x, y, cx, top + 11.5f, 21.6f, 1.5f); }, Steel,
           10 + k, relief(1.0f));
    harpoonHead(p, cx, top, 2 * k);
  }
  return finish(art, s);
}

IndexedImage gem(const ArtContext& art) {
  ShadedSprite s(kW, kH);
  ShapePainter p(s);
  const std::vector<float> outline = {9.0f, 2.0f,  21.0f, 2.0f, 27.0f,
                                      8.0f, 15.0f, 21.5f, 3.0f, 8.0f};
  Relief flat = relief(1.2f);
  flat.gradient = 0.1f;
  p.fill([&](float x, float y) { return sdf::polygon(x, y, outline); }, Violet, 0, flat);
  // Facets: a bright table on top, light crown facets left, dark pavilion facets right.
  const std::vector<float> table = {10.5f, 3.2f, 19.5f, 3.2f, 22.5f, 7.2f, 7.5f, 7.2f};
  const std::vector<float> leftPavilion = {4.8f, 8.8f, 15.0f, 8.8f, 15.0f, 19.5f};
  const std::vector<float> rightPavilion = {15.0f, 8.8f, 25.2f, 8.8f, 15.0f, 19.5f};
  p.tint([&](float x, float y) { return sdf::polygon(x, y, table); }, 0.3f);
  p.tint([&](float x, float y) { return sdf::polygon(x, y, leftPavilion); }, 0.05f);
  p.tint([&](float x, float y) { return sdf::polygon(x, y, rightPavilion); }, -0.3f);
  // The glint is made of palette indices, so it can only be put on after indexing, where neither
  // shading nor dither alters it.
  IndexedImage out = finish(art, s);
  const uint8_t white = art.colour("white");
  for (int k = -2; k <= 2; ++k) {  // a glint on the table
    out.put(12 + k, 4, k == 0 ? white : art.colour("violet.4"));
    out.put(12, 4 + k, k == 0 ? white : art.colour("violet.4"));
  }
  return out;
}

IndexedImage snowflake(const ArtContext& art) {
  ShadedSprite s(kW, kH);
  ShapePainter p(s);
  const float cx = 15.0f, cy = 11.5f, arm = 9.8f;
  auto flake = [&](float x, float y) {
    float best = 1e9f;
    // Arms are 60 degrees apart and the first points straight up; sines are subtracted because y
    // grows downward. With its 1.7 radius an upright arm reaches 11.5 - 9.8 - 1.7 = 0 and its
    // opposite 23, exactly the picture's height.
    for (int k = 0; k < 6; ++k) {
      float a = float(k) * kPi / 3.0f + kPi / 2.0f;
      float ex = cx + arm * std::cos(a), ey = cy - arm * std::sin(a);
      best = std::fmin(best, sdf::segment(x, y, cx, cy, ex, ey, 1.7f));
      // A branch on each side near the tip of each arm.
      for (float side : {-1.f, 1.f}) {
        float bx = cx + 0.62f * arm * std::cos(a), by = cy - 0.62f * arm * std::sin(a);
        float b = a + side * kPi / 3.2f;
        best = std::fmin(best, sdf::segment(x, y, bx, by, bx + 3.4f * std::cos(b),
                                            by - 3.4f * std::sin(b), 1.45f));
      }
    }
    // Taking the smallest distance merges arms, branches and hub into one shape, so a single fill
    // shades them as one part.
    return std::fmin(best, sdf::circle(x, y, cx, cy, 3.4f));
  };
  p.fill(flake, Cyan, 0, relief(1.3f));
  IndexedImage out = finish(art, s);
  out.put(14, 11, art.colour("white"));
  out.put(15, 11, art.colour("white"));
  return out;
}

IndexedImage stickyHarpoon(const ArtContext& art) {
  ShadedSprite s(kW, kH);
  ShapePainter p(s);
  const float cx = 15.0f;
  p.fill([&](float x, float y) { return wave(x, y, cx, 11.0f, 21.6f, 1.6f); }, Green, 5,
         relief(1.0f));
  const std::vector<float> cup = {cx - 8.0f, 1.0f, cx + 8.0f, 1.0f, cx + 6.6f, 4.2f,
                                  cx + 2.2f, 7.0f, cx + 2.2f, 9.5f, cx - 2.2f, 9.5f,
                                  cx - 2.2f, 7.0f, cx - 6.6f, 4.2f};
  // Subtracting 0.3 from the distance grows the cup by that much all round.
  p.fill([&](float x, float y) { return sdf::polygon(x, y, cup) - 0.3f; }, Green, 0, relief(2.0f));
  p.tint([&](float x, float y) { return sdf::box(x, y, cx, 1.8f, 6.4f, 0.6f, 0.3f); }, -0.35f);
  p.fill([&](float x, float y) { return sdf::box(x, y, cx, 10.6f, 3.0f, 1.5f, 0.6f); }, Gold, 1,
         relief(1.2f));
  // A drop of glue hanging from the rim.
  p.fill(
      [&](float x, float y) {
        return std::fmin(sdf::circle(x, y, cx + 8.0f, 7.2f, 1.8f),
                         sdf::segment(x, y, cx + 7.6f, 2.4f, cx + 8.0f, 6.0f, 1.0f));
      },
      Green, 2, relief(1.0f));
  return finish(art, s);
}

IndexedImage heart(const ArtContext& art) {
  ShadedSprite s(kW, kH);
  ShapePainter p(s);
  auto shape = [](float x, float y) {
    // The lobes mirror each other about x = 15. The triangle's upper corners lie just within them:
    // (4.9, 9.8) is about 5.74 from the left centre, under the 5.8 radius, so no spike shows at
    // the sides.
    float lobes =
        std::fmin(sdf::circle(x, y, 10.2f, 7.6f, 5.8f), sdf::circle(x, y, 19.8f, 7.6f, 5.8f));
    const std::vector<float> point = {4.9f, 9.8f, 25.1f, 9.8f, 15.0f, 21.4f};
    return std::fmin(lobes, sdf::polygon(x, y, point));
  };
  p.fill(shape, Red, 0, relief(3.0f));
  IndexedImage out = finish(art, s);
  const uint8_t white = art.colour("white");
  for (int x = 8; x <= 10; ++x) out.put(x, 5, white);  // the shine on the left lobe
  out.put(7, 6, white);
  out.put(7, 7, white);
  return out;
}

}  // namespace

std::vector<IndexedImage> drawItems(const ArtContext& art) {
  return {doubleHarpoon(art), gem(art), snowflake(art), stickyHarpoon(art), heart(art)};
}

}  // namespace images
