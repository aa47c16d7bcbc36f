// Resource 247: the score digits 0 to 9 (15 x 15, chunky gold strokes with an ink rim so they
// read on any part of the backdrop), the lives icon (the hero's head, 13 x 17) and a small
// gold name plate (42 x 15) that the set keeps but the game never shows.
#include <cmath>

#include "images/picture_generators.h"
#include "images/shape_painter.h"

namespace images {
namespace {

using Stroke = std::vector<float>;  // x, y pairs of one polyline

struct Glyph {
  std::vector<Stroke> strokes;
  std::vector<std::vector<float>> rings;     // cx, cy, rx, ry
  std::vector<std::vector<float>> counters;  // closed inner spaces, painted dark: polygons
};

float strokeDistance(const Glyph& g, float x, float y, float radius, float dx, float dy, float k) {
  float best = 1e30f;
  for (const Stroke& s : g.strokes)
    for (size_t i = 0; i + 3 < s.size(); i += 2)
      best = std::fmin(best, sdf::segment(x, y, dx + s[i] * k, dy + s[i + 1] * k, dx + s[i + 2] * k,
                                          dy + s[i + 3] * k, radius));
  for (const auto& r : g.rings)
    best = std::fmin(
        best,
        std::fabs(sdf::ellipse(x, y, dx + r[0] * k, dy + r[1] * k, r[2] * k, r[3] * k)) - radius);
  return best;
}

// Digits on a 15 x 15 grid, y downwards.
const Glyph kDigits[10] = {
    {{}, {{7.5f, 7.5f, 3.7f, 4.8f}}, {{6.6f, 5.0f, 8.4f, 5.0f, 8.4f, 10.0f, 6.6f, 10.0f}}},
    {{{5.0f, 5.0f, 7.9f, 3.1f, 7.9f, 11.9f}, {5.0f, 11.9f, 10.6f, 11.9f}}, {}},
    {{{3.9f, 5.3f, 5.1f, 3.6f, 7.5f, 3.0f, 9.9f, 3.6f, 11.0f, 5.3f, 10.5f, 7.0f, 4.0f, 11.9f, 11.2f,
       11.9f}},
     {}},
    {{{3.8f, 4.2f, 5.9f, 3.1f, 9.5f, 3.2f, 11.0f, 4.8f, 10.4f, 6.6f, 7.3f, 7.3f},
      {7.3f, 7.3f, 10.5f, 8.0f, 11.2f, 9.9f, 9.8f, 11.7f, 6.0f, 11.9f, 3.8f, 10.8f}},
     {}},
    {{{9.7f, 12.4f, 9.7f, 2.7f, 3.4f, 9.1f, 11.9f, 9.1f}},
     {},
     {{8.6f, 6.0f, 8.6f, 8.2f, 6.4f, 8.2f}}},
    {{{11.0f, 3.1f, 4.7f, 3.1f, 4.2f, 7.0f, 8.6f, 6.6f, 10.8f, 7.8f, 11.2f, 9.9f, 9.8f, 11.7f, 6.1f,
       11.9f, 3.8f, 10.8f}},
     {}},
    {{{10.8f, 3.3f, 8.2f, 2.6f, 5.6f, 3.5f, 4.0f, 6.6f, 3.8f, 9.6f}},
     {{7.5f, 9.6f, 3.6f, 2.8f}},
     {{6.4f, 8.8f, 8.6f, 8.8f, 8.6f, 10.4f, 6.4f, 10.4f}}},
    {{{3.7f, 3.1f, 11.3f, 3.1f, 6.4f, 11.9f}}, {}},
    {{},
     {{7.5f, 4.9f, 3.1f, 2.4f}, {7.5f, 10.0f, 3.6f, 2.7f}},
     {{6.8f, 4.4f, 8.2f, 4.4f, 8.2f, 5.4f, 6.8f, 5.4f},
      {6.6f, 9.4f, 8.4f, 9.4f, 8.4f, 10.6f, 6.6f, 10.6f}}},
    {{{4.2f, 11.7f, 6.8f, 12.4f, 9.4f, 11.5f, 11.0f, 8.4f, 11.2f, 5.4f}},
     {{7.5f, 5.4f, 3.6f, 2.8f}},
     {{6.4f, 4.6f, 8.6f, 4.6f, 8.6f, 6.2f, 6.4f, 6.2f}}},
};

// Capitals of the name plate on a 9-wide, 15-high grid.
const Glyph kPlate[5] = {
    {{{2.2f, 12.0f, 2.2f, 3.2f, 5.8f, 3.2f, 7.2f, 4.8f, 5.8f, 7.4f, 2.2f, 7.4f}}, {}},
    {{{2.2f, 3.2f, 2.2f, 12.0f, 7.2f, 12.0f}}, {}},
    {{{4.5f, 3.2f, 4.5f, 12.0f}}, {}},
    {{{1.8f, 12.0f, 1.8f, 3.2f, 4.5f, 8.0f, 7.2f, 3.2f, 7.2f, 12.0f}}, {}},
    {{}, {{4.5f, 7.6f, 2.5f, 4.3f}}, {{4.0f, 5.4f, 5.0f, 5.4f, 5.0f, 9.8f, 4.0f, 9.8f}}},
};

IndexedImage paintGlyphs(const ArtContext& art, int w, int h, const Glyph* glyphs, int count,
                         float advance, float radius) {
  ShadedSprite sprite(w, h);
  ShapePainter painter(sprite);
  Relief relief(0.6f, 1.4f, 0.5f, 0.45f);
  relief.top = 2;
  relief.bottom = float(h) - 2;
  for (int i = 0; i < count; ++i) {
    const Glyph& g = glyphs[i];
    float dx = float(i) * advance;
    painter.fill([&](float x, float y) { return strokeDistance(g, x, y, radius, dx, 0, 1); }, 0, 0,
                 relief);
    // Counters are too small to cut out at this size; dark fills read as holes on any ground.
    for (std::vector<float> counter : g.counters) {
      for (size_t k = 0; k < counter.size(); k += 2) counter[k] += dx;
      painter.fill([&](float x, float y) { return sdf::polygon(x, y, counter) - 0.45f; }, 1, 1);
    }
  }
  IndexingStyle style;
  style.outline = art.colour("ink");
  style.partEdges = false;
  style.dither = 0;
  return sprite.toIndexed({art.sprites.ramp("gold"), Ramp{art.colour("ink"), 1}}, style);
}

}  // namespace

std::vector<IndexedImage> drawDigits(const ArtContext& art) {
  std::vector<IndexedImage> frames;
  for (const Glyph& digit : kDigits)
    frames.push_back(paintGlyphs(art, 15, 15, &digit, 1, 0, 1.95f));
  frames.push_back(drawHeroPortrait(art, 13, 17));
  frames.push_back(paintGlyphs(art, 42, 15, kPlate, 5, 8.4f, 1.7f));
  return frames;
}

}  // namespace images
