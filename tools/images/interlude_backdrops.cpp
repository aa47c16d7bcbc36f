// Resource 258: the two interlude backdrops. Both leave a large quiet screen where the game
// writes its message.
//
// Frame 0, gamers: a games room in the evening. The message appears on the big television (its
// screen spans x 60-346, y 55-187, behind the texts at (130, 70), (70, 110), (150, 160) and the
// game-over line at (105, 150)). The right-hand wall stays plain, because there the pointer
// bobs at x 400-404 pointing out of the picture at the buttons beside it: "Register score" at
// y 108, the web site at y 146, "Send the game to a friend" at y 182.
//
// Frame 1, business: a meeting room whose presentation screen (x 57-413, y 15-257) takes the
// heading at (125, 30), the body at (76, 90) and the footer at (160, 230).
#include <cmath>

#include "images/bevel_painter.h"
#include "images/noise.h"
#include "images/picture_generators.h"
#include "images/props.h"
#include "images/scenery.h"
#include "images/shape_painter.h"

namespace images {
namespace {

float wood(float x, float y, uint32_t seed) {
  // Long grain along x, with a few darker knots.
  float grain = fractalNoise(x / 60.0f, y / 2.2f, 4, seed);
  return 0.5f + 0.8f * (grain - 0.5f);
}

BevelStyle plastic(Colour top, Colour bottom) {
  return filled(top, bottom).rim(4, hex(0x08080c), hex(0xb0b4c8), 0.5f).edge(1.5f).shadow(4, 4);
}

// A calm screen: a deep blue gradient with a faint glare in its upper left corner.
Colour screenAt(float x, float y, float left, float top, float right, float bottom) {
  float t = (y - top) / (bottom - top);
  Colour c = mix(hex(0x0b1240), hex(0x16286a), t);
  float gx = (x - left) / (right - left), gy = t;
  float glare = std::fmax(0.f, 1 - std::hypot(gx - 0.1f, gy - 0.05f) / 0.45f);
  return c + Colour{0.05f, 0.06f, 0.1f} * (glare * glare);
}

// ---------------------------------------------------------------- gamers' room

constexpr float kTvX = 203, kTvY = 124;
constexpr float kScreenLeft = 60, kScreenTop = 55, kScreenRight = 346, kScreenBottom = 187;

Colour gamerRoomAt(float x, float y) {
  if (y < 258) {
    // Wallpaper: deep violet with soft stripes, darker towards the ceiling.
    float stripe = 0.5f + 0.5f * std::cos(x * 2 * 3.14159265f / 16.0f);
    Colour c = mix(hex(0x2a2252), hex(0x33295e), smoothstep(0.3f, 0.9f, stripe) * 0.8f);
    return c * (0.75f + 0.25f * smoothstep(0, 200, y));
  }
  if (y < 263) return mix(hex(0x5a3a24), hex(0x3a2414), (y - 258) / 5);  // skirting board
  // Floorboards running across, and a round rug.
  float board = std::fmod(y - 263, 9.0f);
  float w = wood(x + 40 * std::floor((y - 263) / 9.0f), y, 301);
  Colour floor = mix(hex(0x6a4020), hex(0xa06a38), w) * (board < 1 ? 0.7f : 1.0f);
  float rug = sdf::ellipse(x, y, 180, 292, 130, 20);
  if (rug < 0) {
    // A red rug with a gold border and a faint woven pattern.
    float weave = 0.9f + 0.1f * std::cos(x * 1.3f) * std::cos(y * 2.1f);
    floor = rug > -3 ? hex(0xe0a040)
                     : mix(hex(0x8a2030), hex(0xb83438), smoothstep(3, 16, -rug)) * weave;
    if (rug < -6 && rug > -7.5f) floor = hex(0xd89038);
  }
  return floor;
}

// A wooden frame around a flat inner panel, both centred on (cx, cy).
void paintFramed(RgbCanvas& canvas, float cx, float cy, float hw, float hh, float border,
                 Colour frameTop, Colour frameBottom, const ColourFn& inside) {
  paintBevelled(
      canvas, [&](float x, float y) { return sdf::box(x, y, cx, cy, hw, hh, 2); },
      {cx - hw, cy - hh, cx + hw, cy + hh}, filled(frameTop, frameBottom).rim(2, {}).edge(1.5f));
  paintFlat(
      canvas, [&](float x, float y) { return sdf::box(x, y, cx, cy, hw - border, hh - border, 1); },
      {cx - hw + border, cy - hh + border, cx + hw - border, cy + hh - border}, inside);
}

void paintShelf(RgbCanvas& canvas) {
  paintFramed(canvas, 22, 150, 19, 108, 4, hex(0x8a5a30), hex(0x5a361a),
              [](float, float y) { return mix(hex(0x24140a), hex(0x3a2414), (y - 46) / 210); });
  // Game boxes standing on four shelves, each a different colour.
  const uint32_t colours[] = {0xd83a3a, 0x3a78d8, 0xf0c030, 0x3ab85a, 0xa050d0, 0xf07a28};
  for (int shelf = 0; shelf < 4; ++shelf) {
    float base = 96 + 52.0f * float(shelf);
    paintFlat(
        canvas, [&](float x, float y) { return sdf::box(x, y, 22, base + 1.5f, 16, 1.5f, 0); },
        {6, base, 38, base + 3}, [](float, float) { return hex(0x7a4e2a); });
    float x = 8;
    for (int k = 0; k < 5 && x < 35; ++k) {
      float w = 4 + 2 * hashNoise(shelf, k, 311), h = 30 + 12 * hashNoise(shelf, k, 313);
      Colour c = hex(colours[size_t(shelf * 5 + k) % 6]);
      float left = x;
      paintFlat(
          canvas,
          [&](float px, float py) {
            return sdf::box(px, py, left + w / 2, base - h / 2, w / 2, h / 2, 0);
          },
          {left, base - h, left + w, base},
          [&](float px, float py) {
            Colour shade = c * (0.7f + 0.3f * (left + w - px) / w);
            return std::fmod(py, 10.0f) < 1.5f ? shade * 1.25f : shade;  // lettering on the spine
          });
      x += w + 1;
    }
  }
}

float screenShape(float x, float y, float grow, float round) {
  return sdf::box(x, y, (kScreenLeft + kScreenRight) / 2, (kScreenTop + kScreenBottom) / 2,
                  (kScreenRight - kScreenLeft) / 2 + grow, (kScreenBottom - kScreenTop) / 2 + grow,
                  round);
}

void paintTelevision(RgbCanvas& canvas) {
  // The cabinet under it, with two doors and brass knobs.
  const BevelStyle cabinet = filled(hex(0x9a6434), hex(0x6a3e1c)).rim(3, {}).edge(1.5f);
  paintBevelled(
      canvas, [](float x, float y) { return sdf::box(x, y, kTvX, 229, 158, 29, 3); },
      {45, 200, 361, 258}, cabinet);
  for (float door : {124.f, 282.f}) {
    paintBevelled(
        canvas, [&](float x, float y) { return sdf::box(x, y, door, 232, 66, 20, 2); },
        {door - 67, 211, door + 67, 252},
        filled(hex(0x8a562a), hex(0x7a4a22)).rim(3, {}).flat().edge(1));
    const float knob = door + (door < kTvX ? 56 : -56);
    paintBevelled(
        canvas, [&](float x, float y) { return sdf::circle(x, y, knob, 232, 2.5f); },
        {knob - 4, 228, knob + 4, 236},
        filled(hex(0xfff0a0), hex(0xb07a18)).rim(3, {}).flat().edge(1));
  }
  // The set itself: a dark bezel, the screen, and a strip with speaker slots and a power light.
  paintBevelled(
      canvas, [](float x, float y) { return sdf::box(x, y, kTvX, kTvY, 158, 77, 12); },
      {45, 47, 361, 201}, plastic(hex(0x4a4a58), hex(0x1c1c24)));
  paintFlat(
      canvas, [](float x, float y) { return screenShape(x, y, 2, 12); },
      {kScreenLeft - 3, kScreenTop - 3, kScreenRight + 3, kScreenBottom + 3},
      [](float, float) { return hex(0x050508); });
  paintFlat(
      canvas, [](float x, float y) { return screenShape(x, y, 0, 11); },
      {kScreenLeft, kScreenTop, kScreenRight, kScreenBottom},
      [](float x, float y) {
        return screenAt(x, y, kScreenLeft, kScreenTop, kScreenRight, kScreenBottom);
      });
  for (int k = 0; k < 6; ++k) {
    float sx = 291.5f + 7.0f * float(k);
    paintFlat(
        canvas, [&](float x, float y) { return sdf::segment(x, y, sx, 192.5f, sx, 196, 1.0f); },
        {sx - 2, 191, sx + 2, 198}, [](float, float) { return hex(0x0c0c10); });
  }
  paintFlat(
      canvas, [](float x, float y) { return sdf::circle(x, y, 80, 194, 2.2f); }, {77, 191, 83, 197},
      [](float x, float y) {
        return mix(hex(0xa0ff90), hex(0x20a030), std::hypot(x - 79.3f, y - 193.3f) / 2.5f);
      });
}

void paintPoster(RgbCanvas& canvas, const ArtContext& art) {
  // A framed picture of a bubble above where the hero stands.
  paintFramed(canvas, 392, 48, 22, 27, 4, hex(0xf0c040), hex(0xb07818),
              [](float, float y) { return mix(hex(0x6ab4f0), hex(0xc8ecff), (y - 25) / 47); });
  canvas.place(drawBubble(art, 24), art.sprites, 380, 33);
}

// ---------------------------------------------------------------- meeting room

constexpr float kBoardLeft = 57, kBoardTop = 15, kBoardRight = 413, kBoardBottom = 257;

Colour meetingRoomAt(float x, float y) {
  if (y > 262) {
    // The polished table: dark wood with the window's reflection as a soft band.
    float w = wood(x, y * 3, 401);
    Colour c = mix(hex(0x3a1c0c), hex(0x6a3418), w);
    if (y < 265) c = mix(hex(0xc88a50), hex(0x7a4424), (y - 262) / 3);
    return c + Colour{0.12f, 0.08f, 0.05f} * (glow(x, y, 230, 284, 150) * 0.6f);
  }
  // Walnut panelling with narrow grooves.
  float panel = std::fmod(x, 44.0f);
  float w = wood(y * 0.5f, x * 4, 403);
  Colour c = mix(hex(0x4a2a16), hex(0x6a3c20), w);
  if (panel < 1.5f)
    c = c * 0.55f;
  else if (panel < 3)
    c = c * 1.15f;
  return c * (0.8f + 0.2f * smoothstep(0, 160, y));
}

void paintBoard(RgbCanvas& canvas) {
  const float cx = (kBoardLeft + kBoardRight) / 2, cy = (kBoardTop + kBoardBottom) / 2;
  const float hw = (kBoardRight - kBoardLeft) / 2, hh = (kBoardBottom - kBoardTop) / 2;
  paintBevelled(
      canvas, [&](float x, float y) { return sdf::box(x, y, cx, cy, hw + 5, hh + 5, 5); },
      {kBoardLeft - 5, kBoardTop - 5, kBoardRight + 5, kBoardBottom + 5},
      plastic(hex(0xc8ccd8), hex(0x7a8094)));
  paintFlat(
      canvas, [&](float x, float y) { return sdf::box(x, y, cx, cy, hw, hh, 2); },
      {kBoardLeft, kBoardTop, kBoardRight, kBoardBottom},
      [](float x, float y) {
        Colour c = screenAt(x, y, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom);
        // A faint rising chart in the lower right corner, far quieter than any text.
        float bar = std::floor((x - 330) / 14);
        if (x > 330 && x < 400 && std::fmod(x - 330, 14.0f) < 9) {
          float top = 252 - 12 - 9 * bar;
          if (y > top && y < 252) c = c + Colour{0.03f, 0.04f, 0.07f};
        }
        return c;
      });
}

void paintPlant(RgbCanvas& canvas) {
  // A tall plant in the corner: long blades fanning out from the pot behind the table, each
  // widest in its middle and bending outwards.
  for (int k = 0; k < 11; ++k) {
    float angle = -1.2f + 0.15f * float(k) + 0.1f * (hashNoise(k, 0, 411) - 0.5f);
    float length = 70 + 55 * hashNoise(k, 1, 411);
    const float bx = 28, by = 262;
    float px[11], py[11], pr[11];
    for (int i = 0; i <= 10; ++i) {
      float t = float(i) / 10, bend = angle * (0.6f + 0.8f * t);
      px[i] = bx + length * t * std::sin(bend) * 0.6f;
      py[i] = by - length * t * std::cos(bend * 0.7f);
      pr[i] = 0.6f + 4.2f * std::pow(std::sin(3.14159265f * std::fmin(t * 1.15f, 1.f)), 0.8f);
    }
    auto blade = [&](float x, float y) {
      float best = 1e9f;
      for (int i = 0; i < 10; ++i)
        best = std::fmin(
            best, sdf::segment(x, y, px[i], py[i], px[i + 1], py[i + 1], (pr[i] + pr[i + 1]) / 2));
      return best;
    };
    Colour base = mix(hex(0x1e5a24), hex(0x3c9a34), hashNoise(k, 2, 411));
    float top = py[10];
    canvas.paint(
        0, int(top) - 8, 80, 262, [&](float x, float y) { return blade(x, y) < 0 ? 1.f : 0.f; },
        [&](float x, float y) {
          // Lighter along the middle of the blade, darker at its edges.
          return base * (0.7f + 0.5f * smoothstep(0.f, 3.5f, -blade(x, y)));
        });
  }
}

void paintDesk(RgbCanvas& canvas) {
  // A laptop, open, its screen glowing; a cup of coffee; a folder of papers.
  auto polygon = [](std::vector<float> corners) {
    return [corners](float x, float y) { return sdf::polygon(x, y, corners); };
  };
  paintBevelled(canvas, polygon({300, 284, 378, 284, 392, 300, 286, 300}), {286, 284, 392, 300},
                plastic(hex(0xd0d4dc), hex(0x8a90a0)));
  paintBevelled(canvas, polygon({306, 250, 372, 250, 378, 284, 300, 284}), {300, 250, 378, 284},
                plastic(hex(0x9aa0b0), hex(0x5a6070)));
  paintFlat(canvas, polygon({309, 254, 369, 254, 374, 280, 304, 280}), {304, 254, 374, 280},
            [](float x, float y) {
              return mix(hex(0x4a8ae0), hex(0x1a3a8a), (y - 254) / 26 + 0.2f * std::sin(x / 9));
            });
  paintBevelled(
      canvas,
      [](float x, float y) {
        float handle = std::fabs(sdf::circle(x, y, 100, 286, 6)) - 1.6f;
        return std::fmin(sdf::box(x, y, 88, 284, 9, 11, 2), x > 96 ? handle : 1e3f);
      },
      {78, 272, 108, 296}, plastic(hex(0xffffff), hex(0xb8bcc8)));
  paintFlat(
      canvas, [](float x, float y) { return sdf::ellipse(x, y, 88, 274.5f, 7.5f, 1.6f); },
      {80, 273, 96, 277}, [](float, float) { return hex(0x4a2410); });
  paintBevelled(canvas, polygon({168, 288, 252, 282, 262, 300, 176, 308}), {168, 282, 262, 308},
                plastic(hex(0x3a5ab0), hex(0x243a80)));
  paintFlat(canvas, polygon({174, 286, 248, 281, 255, 294, 180, 300}), {174, 281, 255, 300},
            [](float, float y) { return std::fmod(y, 3.0f) < 1 ? hex(0xb8bcc8) : hex(0xf4f4f0); });
}

}  // namespace

RgbCanvas paintGamerInterlude(const ArtContext& art) {
  RgbCanvas canvas(423, 319);
  canvas.shade(gamerRoomAt, 2);
  paintShelf(canvas);
  paintPoster(canvas, art);
  paintTelevision(canvas);
  paintGamePad(canvas, 120, 290);
  IndexedImage hero = drawHeroPoster(art, 1.25f);
  canvas.place(hero.mirrored(), art.sprites, 394 - hero.width / 2, 314 - int(69 * 1.25f));
  return canvas;
}

RgbCanvas paintBusinessInterlude(const ArtContext&) {
  RgbCanvas canvas(423, 319);
  canvas.shade(meetingRoomAt, 2);
  paintBoard(canvas);
  paintPlant(canvas);
  paintDesk(canvas);
  return canvas;
}

}  // namespace images
