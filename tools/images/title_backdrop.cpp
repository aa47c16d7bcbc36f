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
  for (float cx : {kGamerX, kBusinessX}) {
    BevelStyle panel;
    panel.top = hex(0x2a55b8);
    panel.bottom = hex(0x0f2466);
    panel.light = hex(0x9cc8ff);
    panel.dark = hex(0x060c28);
    panel.bevel = 4;
    panel.outlineWidth = 2;
    panel.gloss = 0.18f;
    paintBevelled(
        canvas,
        [&](float x, float y) { return sdf::box(x, y, cx, kPanelY, kPanelHalfW, kPanelHalfH, 9); },
        int(cx - kPanelHalfW), int(kPanelY - kPanelHalfH), int(cx + kPanelHalfW) + 1,
        int(kPanelY + kPanelHalfH) + 1, panel);
  }
  paintGamePad(canvas, kGamerX, 180);
  paintBriefcase(canvas, kBusinessX, 183);
  // The labels.
  BevelStyle label;
  label.top = hex(0xfff6b0);
  label.bottom = hex(0xf0a628);
  label.dark = hex(0x7a4400);
  label.bevel = 1.2f;
  label.rimStrength = 0.4f;
  label.outlineWidth = 1.5f;
  label.shadowX = 1.5f;
  label.shadowY = 1.5f;
  const float labelTop = 199, labelHeight = 11, weight = 0.24f;
  for (auto [text, cx] :
       {std::pair<const char*, float>{"GAMER", kGamerX}, {"BUSINESS", kBusinessX}}) {
    StrokeLettering letters(text, StrokeLettering::leftForCentre(text, cx, labelHeight, weight),
                            labelTop, labelHeight, weight);
    paintBevelled(
        canvas, [&](float x, float y) { return letters.distance(x, y); }, int(cx - kPanelHalfW),
        int(labelTop) - 2, int(cx + kPanelHalfW), int(labelTop + labelHeight) + 3, label);
  }
}

void paintName(RgbCanvas& canvas) {
  const float cx = 262, top = 30, height = 56, weight = 0.2f;
  StrokeLettering name("PLIMO", StrokeLettering::leftForCentre("PLIMO", cx, height, weight, 0.14f),
                       top, height, weight, 0.14f);
  BevelStyle gold;
  gold.top = hex(0xfff6a8);
  gold.bottom = hex(0xf07a10);
  gold.light = hex(0xffffff);
  gold.dark = hex(0x8a3000);
  gold.bevel = 4;
  gold.outline = hex(0x2a1006);
  gold.outlineWidth = 3;
  gold.shadowX = 5;
  gold.shadowY = 5;
  gold.shadowAlpha = 0.4f;
  gold.gloss = 0.3f;
  paintBevelled(
      canvas, [&](float x, float y) { return name.distance(x, y); }, int(cx - 130), int(top) - 2,
      int(cx + 130), int(top + height) + 3, gold);
  const float subTop = 93, subHeight = 19, subWeight = 0.22f;
  StrokeLettering sub("ADVENTURES",
                      StrokeLettering::leftForCentre("ADVENTURES", cx, subHeight, subWeight, 0.2f),
                      subTop, subHeight, subWeight, 0.2f);
  BevelStyle white;
  white.top = hex(0xffffff);
  white.bottom = hex(0xa8dcff);
  white.dark = hex(0x2a5a9a);
  white.bevel = 2;
  white.outline = hex(0x0c1e4a);
  white.outlineWidth = 2.5f;
  white.shadowX = 3;
  white.shadowY = 3;
  white.shadowAlpha = 0.35f;
  paintBevelled(
      canvas, [&](float x, float y) { return sub.distance(x, y); }, int(cx - 110), int(subTop) - 2,
      int(cx + 110), int(subTop + subHeight) + 3, white);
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
