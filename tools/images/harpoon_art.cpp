// Resource 254: the harpoon segments, 12 x 12 each. 0 and 1 the sticky kind (a green suction
// cup and a line of glue with drops on it), 2 and 3 the normal kind (a barbed brass head and a
// wavy steel wire). The game stacks the rope segment below the head, draws the first rope
// segment over the head, and alternates each rope with its mirror image while it grows, so the
// wire's wave and the drops seem to travel. Since the first rope segment covers the head, the
// head is brass against the steel wire, and the glue line runs down the middle where the cup
// has its stem.
#include <cmath>

#include "images/picture_generators.h"
#include "images/shape_painter.h"

namespace images {
namespace {

IndexedImage finish(const ArtContext& art, const ShadedSprite& sprite,
                    const std::vector<Ramp>& materials, bool outline) {
  IndexingStyle style;
  style.outline = outline ? art.colour("ink") : -1;
  style.dither = 0;
  return sprite.toIndexed(materials, style);
}

IndexedImage steelWire(const ArtContext& art) {
  // A twisted steel cable down the middle: bands of light and shade slant across it, and the
  // mirror image slants them the other way.
  const Ramp steel = art.sprites.ramp("steel");
  IndexedImage out(12, 12);
  const int shades[4] = {7, 6, 4, 3};
  for (int y = 0; y < 12; ++y)
    for (int x = 5; x <= 6; ++x) {
      int band = (y + 2 * x) % 4;
      int shade = shades[band] - (x == 6 ? 1 : 0);
      out.at(x, y) = uint8_t(steel.first + shade);
    }
  return out;
}

IndexedImage glueLine(const ArtContext& art) {
  ShadedSprite sprite(12, 12);
  ShapePainter painter(sprite);
  const Relief relief(0.55f, 1.3f, 0.6f, 0);
  // A string down the middle with a drop on alternate sides; the mirror image swaps them.
  painter.fill(
      [](float x, float y) {
        float line = std::fabs(x - 6.0f) - 1.15f;
        float drops = std::fmin(sdf::ellipse(x, y, 8.3f, 3.5f, 1.7f, 2.1f),
                                sdf::ellipse(x, y, 3.7f, 9.5f, 1.7f, 2.1f));
        return std::fmin(line, drops);
      },
      0, 0, relief);
  IndexedImage out = finish(art, sprite, {art.sprites.ramp("green")}, false);
  out.put(8, 3, art.colour("green.5"));  // a wet glint on each drop
  out.put(3, 9, art.colour("green.5"));
  return out;
}

IndexedImage brassHead(const ArtContext& art) {
  ShadedSprite sprite(12, 12);
  ShapePainter painter(sprite);
  const Relief relief(0.62f, 2.0f, 0.55f, 0.25f);
  // Broad enough that its two halves show on either side of the cable drawn over it.
  const std::vector<float> head = {6.0f,  -0.5f, 12.0f, 10.8f, 8.4f, 8.4f, 7.6f,
                                   12.0f, 4.4f,  12.0f, 3.6f,  8.4f, 0.0f, 10.8f};
  painter.fill([&](float x, float y) { return sdf::polygon(x, y, head); }, 0, 0, relief);
  return finish(art, sprite, {art.sprites.ramp("gold")}, true);
}

IndexedImage suctionCup(const ArtContext& art) {
  ShadedSprite sprite(12, 12);
  ShapePainter painter(sprite);
  const Relief relief(0.6f, 1.8f, 0.55f, 0.25f);
  // A rubber cup opening upwards on a short stem, and a gold collar.
  const std::vector<float> cup = {0.3f, 0.6f, 11.7f, 0.6f, 10.6f, 3.2f, 7.6f, 5.4f,
                                  7.6f, 8.0f, 4.4f,  8.0f, 4.4f,  5.4f, 1.4f, 3.2f};
  painter.fill([&](float x, float y) { return sdf::polygon(x, y, cup) - 0.3f; }, 0, 0, relief);
  painter.tint([](float x, float y) { return sdf::box(x, y, 6.0f, 1.2f, 4.4f, 0.5f, 0.3f); },
               -0.35f);
  painter.fill([](float x, float y) { return sdf::box(x, y, 6.0f, 9.8f, 2.7f, 1.6f, 0.6f); }, 1, 1,
               relief);
  return finish(art, sprite, {art.sprites.ramp("green"), art.sprites.ramp("gold")}, true);
}

}  // namespace

std::vector<IndexedImage> drawHarpoonSegments(const ArtContext& art) {
  return {suctionCup(art), glueLine(art), brassHead(art), steelWire(art)};
}

}  // namespace images
