// Resource 260: the title. A dark band along the top holds the blinking prompt; below it a
// bright summer sky with the game's name in bevelled gold letters, the hero waving from the
// meadow on the left, bubbles drifting on the right, and the two audience choices as panels
// (a game pad for gamers, a briefcase for business) right under the spots where the title
// pointer, turned to point down, stands for each: x 190 and 298, y 145, so its tip ends just
// above the panels.
#include <cmath>

#include "images/bevel_painter.h"
#include "images/noise.h"
#include "images/picture_generators.h"
#include "images/props.h"
#include "images/scenery.h"
#include "images/shape_painter.h"
#include "images/stroke_lettering.h"

namespace images {
namespace {

constexpr float kBand = 22.0f;  // the prompt band: rows 0 to 21
// The turned pointer's picture is 28 x 28 around its position, and the hand fills its columns
// 7 to 27: the visible hand is centred 3 pixels right of the position.
constexpr float kGamerX = 193.0f, kBusinessX = 301.0f;
constexpr float kPanelY = 190.0f, kPanelHalfW = 48.0f, kPanelHalfH = 27.0f;

Colour skyAndLand(float x, float y) {
  static const std::vector<GradientStop> sky = {
      {0.0f, hex(0x1f5cc4)}, {0.45f, hex(0x4a90e2)}, {0.85f, hex(0x9fd4f6)}, {1.0f, hex(0xdaf2fc)}};
  Colour c = gradient(sky, (y - kBand) / (250 - kBand));
  // Fair-weather clouds: white tops, blue-grey undersides.
  float n = fractalNoise(x / 70.0f, y / 26.0f, 5, 201);
  float cloud = smoothstep(0.55f, 0.66f, n) * smoothstep(30, 60, y) * (1 - smoothstep(170, 230, y));
  float underside = fractalNoise(x / 70.0f, (y - 5) / 26.0f, 5, 201) < n ? 0.f : 1.f;
  Colour cloudColour = mix(hex(0xffffff), hex(0xb8cce6), 0.55f * underside);
  c = mix(c, cloudColour, cloud);
  // Far blue hills, then green rolling hills, then the meadow.
  float far = ridge(x, 252, 26, 90, 211);
  if (y > far) c = mix(hex(0x7ea8d0), hex(0x9cc4e0), smoothstep(far, 262, y));
  float hills = ridge(x, 268, 22, 120, 213);
  if (y > hills) {
    float lit =
        0.5f +
        0.5f *
            std::tanh((ridge(x + 2, 268, 22, 120, 213) - ridge(x - 2, 268, 22, 120, 213)) * 0.5f);
    c = mix(hex(0x3f8a3a), hex(0x6cb84a), lit) * (1 - 0.25f * smoothstep(hills, hills + 30, y));
  }
  float meadow = 290 + 6 * ridgeNoise(x / 60.0f, 3, 215);
  if (y > meadow) {
    float grass = fractalNoise(x / 2.0f, y / 7.0f, 3, 217);
    c = mix(hex(0x3c8c2c), hex(0x74c040), grass) * (1 - 0.2f * smoothstep(meadow, 319, y));
    // Flowers scattered in the grass.
    float f = hashNoise(int(x / 3), int(y / 3), 219);
    if (f > 0.965f) c = f > 0.985f ? hex(0xfff0f0) : hex(0xffd23c);
  }
  return c;
}

Colour band(float x, float y) {
  (void)x;
  if (y >= kBand + 2) return {};
  if (y >= kBand - 1) return hex(0xe0a830);  // gold rule under the prompt
  return mix(hex(0x0a1028), hex(0x1a2658), y / kBand);
}

void paintPanels(RgbCanvas& canvas) {
  for (float cx : {kGamerX, kBusinessX})
    paintBevelled(
        canvas,
        [&](float x, float y) { return sdf::box(x, y, cx, kPanelY, kPanelHalfW, kPanelHalfH, 9); },
        {cx - kPanelHalfW, kPanelY - kPanelHalfH, cx + kPanelHalfW, kPanelY + kPanelHalfH},
        filled(hex(0x2a55b8), hex(0x0f2466)).rim(4, hex(0x060c28), hex(0x9cc8ff)).sheen(0.18f));
  paintGamePad(canvas, kGamerX, 180);
  paintBriefcase(canvas, kBusinessX, 183);
  const BevelStyle label = filled(hex(0xfff6b0), hex(0xf0a628))
                               .rim(1.2f, hex(0x7a4400), {1, 1, 1}, 0.4f)
                               .edge(1.5f)
                               .shadow(1.5f, 1.5f);
  paintLettering(canvas, "GAMER", kGamerX, 199, 11, 0.24f, 0.12f, label);
  paintLettering(canvas, "BUSINESS", kBusinessX, 199, 11, 0.24f, 0.12f, label);
}

void paintName(RgbCanvas& canvas) {
  const float cx = 262;
  paintLettering(canvas, "PLIMO", cx, 30, 56, 0.2f, 0.14f,
                 filled(hex(0xfff6a8), hex(0xf07a10))
                     .rim(4, hex(0x8a3000))
                     .edge(3, hex(0x2a1006))
                     .shadow(5, 5, 0.4f)
                     .sheen(0.3f));
  paintLettering(canvas, "ADVENTURES", cx, 93, 19, 0.22f, 0.2f,
                 filled(hex(0xffffff), hex(0xa8dcff))
                     .rim(2, hex(0x2a5a9a))
                     .edge(2.5f, hex(0x0c1e4a))
                     .shadow(3, 3, 0.35f));
}

}  // namespace

RgbCanvas paintTitleBackdrop(const ArtContext& art) {
  RgbCanvas canvas(423, 319);
  canvas.shade([](float x, float y) { return y < kBand + 2 ? band(x, y) : skyAndLand(x, y); }, 2);
  // Bubbles drifting across the sky, behind everything else.
  const struct {
    int size, x, y;
  } bubbles[] = {{56, 378, 150}, {34, 376, 236}, {18, 404, 190},
                 {12, 134, 140}, {24, 28, 44},   {10, 118, 64}};
  for (const auto& b : bubbles)
    canvas.place(drawBubble(art, b.size), art.sprites, b.x - b.size / 2, b.y - b.size / 2);
  paintName(canvas);
  paintPanels(canvas);
  IndexedImage hero = drawHeroPoster(art, 2.0f);
  // The poster stands its feet on row 73 x 2 - 4 of its picture, centred on its column 81.
  canvas.place(hero, art.sprites, 70 - hero.width / 2, 304 - int(69 * 2.0f));
  return canvas;
}

}  // namespace images
