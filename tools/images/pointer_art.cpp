// Resource 259: the pointer, a white-gloved hand pointing right, 28 x 21, in two frames: the
// second reaches two pixels further, so the animated pointer taps at what it shows. The title
// scene turns both a quarter clockwise to point down at the two choices. Its colours come from
// the shared sprite entries, so it looks the same in the title and interlude palettes.
#include "images/picture_generators.h"
#include "images/shape_painter.h"

namespace images {
namespace {

IndexedImage hand(const ArtContext& art, float dx) {
  ShadedSprite s(28, 21);
  ShapePainter p(s);
  const Relief r(0.62f, 2.2f, 0.5f, 0.3f);
  enum { Glove, Cuff };
  // The cuff, then the back of the hand, the curled fingers, the thumb and the pointing finger.
  p.fill([&](float x, float y) { return sdf::box(x, y, 4.2f + dx, 10.6f, 3.2f, 6.4f, 1.6f); }, Cuff,
         0, r);
  p.fill([&](float x, float y) { return sdf::box(x, y, 11.2f + dx, 11.6f, 5.2f, 5.8f, 2.8f); },
         Glove, 1, r);
  for (int k = 0; k < 3; ++k) {
    float y0 = 11.2f + 3.2f * float(k), len = 5.4f - 1.0f * float(k);
    p.fill([&](float x,
               float y) { return sdf::segment(x, y, 12.5f + dx, y0, 12.5f + len + dx, y0, 1.75f); },
           Glove, 2 + k, r);
  }
  p.fill(
      [&](float x, float y) { return sdf::segment(x, y, 9.5f + dx, 7.6f, 14.2f + dx, 5.2f, 2.0f); },
      Glove, 5, r);
  p.fill([&](float x,
             float y) { return sdf::segment(x, y, 13.0f + dx, 7.4f, 23.4f + dx, 7.4f, 2.6f); },
         Glove, 6, r);
  IndexingStyle style;
  style.outline = art.colour("ink");
  style.dither = 0;
  const Ramp steel = art.sprites.ramp("steel");
  IndexedImage out =
      s.toIndexed({{steel.first + 3, steel.count - 3}, art.sprites.ramp("gold")}, style);
  return out;
}

}  // namespace

std::vector<IndexedImage> drawPointers(const ArtContext& art) {
  return {hand(art, 0), hand(art, 2)};
}

}  // namespace images
