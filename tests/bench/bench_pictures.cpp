// Sprites for the blit benchmarks: the real art when the asset folder has it, else look-alikes
// with the same sizes and a similar share of transparent pixels and runs.
#include "bench_pictures.h"

#include <cmath>
#include <cstdio>

#include "sys/null/null_resources.h"

namespace bench {
namespace {

constexpr uint8_t T = kTransparentIndex;

// Runs the finishing steps of a picture the game draws itself.
void finish(Image& image, bool runTable) {
  image.scanTransparency();
  image.buildCollisionMasks();
  if (runTable) image.buildRunTable();
}

// A shaded ball with a highlight, transparent around it.
void drawBubble(Image& image) {
  const int32_t side = image.width();
  const float radius = side / 2.0f;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
      const float d = std::sqrt(dx * dx + dy * dy) / radius;
      const float hx = dx + radius * 0.35f, hy = dy + radius * 0.35f;
      const bool highlight = hx * hx + hy * hy < radius * radius * 0.04f;
      image.pixels.set(x, y, d >= 1.0f ? T : highlight ? 0 : uint8_t(40 + int(d * 30)));
    }
}

// A figure: head, body, arms and legs, transparent around it.
void drawHero(Image& image, int32_t pose) {
  image.fill(T);
  auto disc = [&](int cx, int cy, int rx, int ry, uint8_t index) {
    for (int y = cy - ry; y <= cy + ry; ++y)
      for (int x = cx - rx; x <= cx + rx; ++x) {
        const float u = float(x - cx) / float(rx), v = float(y - cy) / float(ry);
        if (u * u + v * v <= 1.0f && image.pixels.contains(x, y))
          image.pixels.set(x, y, uint8_t(index + (x + y) % 3));
      }
  };
  disc(40, 12, 9, 10, 120);         // head
  disc(40, 38, 14, 18, 140);        // body
  disc(22 - pose, 34, 5, 12, 130);  // arms
  disc(58 + pose, 34, 5, 12, 130);
  disc(32 - pose, 62, 6, 10, 150);  // legs
  disc(48 + pose, 62, 6, 10, 150);
}

// Harpoon head (a point) and rope (a twisted line), 12 x 12 each.
void drawHead(Image& image) {
  image.fill(T);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 6 - y / 2 - 1; x <= 5 + y / 2 + 1; ++x)
      if (image.pixels.contains(x, y)) image.pixels.set(x, y, 200);
}
void drawRope(Image& image) {
  image.fill(T);
  for (int32_t y = 0; y < 12; ++y) {
    const int32_t x = 4 + (y / 3) % 2;
    image.pixels.set(x, y, 201);
    image.pixels.set(x + 1, y, 202);
    image.pixels.set(x + 2, y, 201);
  }
}

void drawSpark(Image& image) {
  image.fill(T);
  for (int32_t i = 0; i < 12; ++i) {
    image.pixels.set(i, 6, 230);
    image.pixels.set(6, i, 230);
    image.pixels.set(i, i, 231);
    image.pixels.set(11 - i, i, 231);
  }
}

// Letter-like strokes: a stem, bars and a bowl that differ from glyph to glyph.
void drawGlyph(Image& image, int32_t glyph) {
  image.fill(T);
  const int32_t w = image.width(), h = image.height();
  for (int32_t y = 1; y < h - 1; ++y) {
    image.pixels.set(1, y, 10);
    image.pixels.set(2, y, 10);
    if (glyph % 3 == 0) image.pixels.set(w - 2, y, 10);
  }
  for (int32_t x = 1; x < w - 1; ++x) {
    image.pixels.set(x, 1, 10);
    if (glyph % 2) image.pixels.set(x, h / 2, 10);
    if (glyph % 5) image.pixels.set(x, h - 2, 10);
  }
}

void drawBackdrop(Image& image) {
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) {
      const bool hill = y > 200 + int32_t(30 * std::sin(x / 40.0));
      image.pixels.set(x, y, uint8_t(hill ? 160 + (x * 7 + y * 3) % 20 : 100 + y / 16));
    }
}

// The frames of an image resource when the asset folder has it with the expected count and size
// of its first frame; else the set is cleared and draw makes look-alikes. True for real art.
template <typename Draw>
bool loadOrDraw(ImageSet& set, uint16_t id, int32_t frames, int32_t width, int32_t height,
                Draw draw) {
  if (set.load(id) && set.size() >= frames && set.get(0)->width() == width &&
      set.get(0)->height() == height)
    return true;
  set.clear();
  draw(set);
  return false;
}

// Adds count pictures of one size, each drawn by draw(image, i) and finished with masks and a
// run table like every member the game loads.
template <typename Draw>
void addDrawn(ImageSet& set, int32_t count, int32_t width, int32_t height, Draw draw) {
  for (int32_t i = 0; i < count; ++i) {
    Image* image = set.addBlank(width, height);
    draw(*image, i);
    finish(*image, true);
  }
}

// The game's 12 x 360 rope picture of one kind: the head on top of a column of rope segments.
void addRopePictures(ImageSet& ropes, Image& head, Image& rope) {
  Image* picture = ropes.addBlank(12, 360);
  picture->fill(T);
  picture->blit(head, 0, 0);
  for (int32_t i = 0; i <= 28; ++i) picture->blit(rope, 0, 12 * i);
  finish(*picture, true);
  ropes.addCopy(*picture)->mirrorHorizontal();
}

Pictures* makePictures() {
  auto* p = new Pictures;
  sys::setResourceDir(PLIMO_ASSET_DIR);
  std::string real, synthetic;
  auto note = [&](bool fromAssets, const char* what) {
    std::string& list = fromAssets ? real : synthetic;
    list += list.empty() ? what : std::string(" ") + what;
  };

  note(loadOrDraw(p->bubbles, 250, 4, 80, 80,
                  [](ImageSet& set) {
                    for (int32_t side : {80, 40, 20, 10})
                      addDrawn(set, 1, side, side,
                               [](Image& image, int32_t) { drawBubble(image); });
                  }),
       "bubbles");
  note(loadOrDraw(p->hero, 249, 8, 81, 73,
                  [](ImageSet& set) { addDrawn(set, 8, 81, 73, drawHero); }),
       "hero");
  ImageSet segments;  // head and rope of each of the two kinds
  note(loadOrDraw(segments, 254, 4, 12, 12,
                  [](ImageSet& set) {
                    addDrawn(set, 4, 12, 12, [](Image& image, int32_t i) {
                      if (i % 2 == 0)
                        drawHead(image);
                      else
                        drawRope(image);
                    });
                  }),
       "harpoon");
  for (int kind = 0; kind < 2; ++kind)
    addRopePictures(p->ropes, *segments.get(2 * kind), *segments.get(2 * kind + 1));
  for (int i = 0; i < 2; ++i) p->ropes.addBlank(12, 360)->fill(T);
  note(loadOrDraw(p->sparks, 248, 1, 12, 12,
                  [](ImageSet& set) {
                    addDrawn(set, 1, 12, 12, [](Image& image, int32_t) { drawSpark(image); });
                  }),
       "spark");
  // The game cuts its glyphs from the font strip and gives them no run tables.
  ImageSet strip;
  const bool realFont = loadOrDraw(strip, 261, 1, 752, 14, [](ImageSet&) {});
  for (int32_t i = 0; i < 94; ++i) {
    Image* glyph = p->glyphs.addBlank(8, 14);
    glyph->fill(T);
    if (realFont)
      glyph->blit(*strip.get(0), -8 * i, 0);
    else
      drawGlyph(*glyph, i);
    glyph->scanTransparency();
  }
  note(realFont, "glyphs");
  note(loadOrDraw(p->digits, 247, 12, 15, 15,
                  [](ImageSet& set) { addDrawn(set, 10, 15, 15, drawGlyph); }),
       "digits");
  note(loadOrDraw(p->backdrop, 255, 1, 423, 319,
                  [](ImageSet& set) {
                    addDrawn(set, 1, 423, 319, [](Image& image, int32_t) { drawBackdrop(image); });
                  }),
       "backdrop");

  p->origin = "real: " + (real.empty() ? "none" : real) +
              "; synthetic: " + (synthetic.empty() ? "none" : synthetic);
  std::fprintf(stderr, "Pictures from %s (%s)\n", PLIMO_ASSET_DIR, p->origin.c_str());
  return p;
}

}  // namespace

Pictures& pictures() {
  static Pictures* loaded = makePictures();
  return *loaded;
}

const std::vector<Subject>& subjects() {
  static const std::vector<Subject> list = {
      {"bubble80", 100, 100, [] { return static_cast<const Image*>(pictures().bubbles.get(0)); }},
      {"bubble40", 100, 100, [] { return static_cast<const Image*>(pictures().bubbles.get(1)); }},
      {"bubble20", 100, 100, [] { return static_cast<const Image*>(pictures().bubbles.get(2)); }},
      {"bubble10", 100, 100, [] { return static_cast<const Image*>(pictures().bubbles.get(3)); }},
      {"hero", 170, 243, [] { return static_cast<const Image*>(pictures().hero.get(3)); }},
      {"harpoon", 120, 0, [] { return static_cast<const Image*>(pictures().ropes.get(2)); }},
      {"glyph", 90, 130, [] { return static_cast<const Image*>(pictures().glyphs.get(33)); }},
      {"digit", 8, 4, [] { return static_cast<const Image*>(pictures().digits.get(8)); }},
  };
  return list;
}

const std::vector<Draw>& typicalFrame() {
  static const std::vector<Draw> frame = [] {
    Pictures& p = pictures();
    std::vector<Draw> draws;
    draws.push_back({p.backdrop.get(0), 0, 0});
    const struct {
      int32_t size, x, y;
    } bubbles[] = {{0, 40, 60},   {1, 200, 100}, {1, 300, 40}, {2, 100, 200},
                   {2, 250, 180}, {2, 350, 150}, {3, 150, 50}, {3, 380, 220}};
    for (const auto& b : bubbles) draws.push_back({p.bubbles.get(b.size), b.x, b.y});
    draws.push_back({p.hero.get(3), 170, 243});
    // The harpoons' working pictures hold the rope up to its current length and are centred on
    // the harpoon: their top lies above the field, so they are clipped there.
    const struct { int32_t ropeLength, x; } harpoons[] = {{200, 120}, {290, 290}};
    for (int i = 0; i < 2; ++i) {
      Image* working = p.ropes.get(4 + i);
      working->fill(T);
      working->blit(*p.ropes.get(2), 0, 360 - harpoons[i].ropeLength);
      working->scanTransparency();
      draws.push_back({working, harpoons[i].x, 135 - 180});
    }
    draws.push_back({p.sparks.get(0), 60, 150});
    draws.push_back({p.sparks.get(0), 220, 90});
    draws.push_back({p.sparks.get(0), 330, 60});
    for (int32_t i = 0; i < 30; ++i)
      draws.push_back({p.glyphs.get(10 + (i * 7) % 84), 90 + 8 * (i % 30), 130});
    for (int32_t i = 0; i < 3; ++i) {
      draws.push_back({p.digits.get(i + 1), 8 + 15 * i, 4});
      draws.push_back({p.digits.get(7 - i), 360 + 15 * i, 4});
    }
    return draws;
  }();
  return frame;
}

}  // namespace bench
