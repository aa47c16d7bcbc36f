// Resource 255: what stands behind every level. A mountain lake at dusk: a deep blue sky with
// stars and a rising moon above a warm glow on the horizon, violet mountains with snow, a dark
// wooded shore on the left, a small harbour town with its lighthouse on the right, and the calm
// water mirroring it all. A stone frame marks where the bubbles bounce: the walls at x 0-3 and
// from x 413, the floor from y 312. The scene is kept darker and softer than the sprites.
#include <cmath>

#include "images/noise.h"
#include "images/picture_generators.h"
#include "images/scenery.h"

namespace images {
namespace {

constexpr float kHorizon = 244.0f;  // the far shore line and the water's edge
constexpr float kFloor = 312.0f;
constexpr float kMoonX = 122.0f, kMoonY = 78.0f, kMoonR = 17.0f;
constexpr float kLighthouseX = 352.0f;

Colour skyAt(float x, float y) {
  static const std::vector<GradientStop> sky = {{0.00f, hex(0x070b26)}, {0.30f, hex(0x161c4e)},
                                                {0.58f, hex(0x3b3170)}, {0.78f, hex(0x8a4c78)},
                                                {0.92f, hex(0xe0805e)}, {1.00f, hex(0xffb774)}};
  float t = y / kHorizon;
  Colour c = gradient(sky, t);
  c = c + Colour{0.95f, 0.92f, 0.8f} * (stars(x, y, 0.16f, 11) * (1 - smoothstep(0.25f, 0.6f, t)));
  c = c + hex(0x8a8ab8) * (0.35f * glow(x, y, kMoonX, kMoonY, 80));
  c = c + hex(0xffd890) * (0.45f * glow(x, y, kLighthouseX, 188, 20));
  // Long thin clouds lit from below by the sunken sun.
  float band = smoothstep(118, 150, y) * (1 - smoothstep(196, 226, y));
  float n = fractalNoise(x / 95.0f, y / 11.0f, 4, 21);
  float cloud = smoothstep(0.52f, 0.68f, n) * band;
  Colour cloudColour = mix(hex(0x4a3466), hex(0xf4a07a), smoothstep(150, 215, y));
  return mix(c, cloudColour, cloud * 0.85f);
}

Colour moonAt(float x, float y, Colour behind) {
  float dx = x - kMoonX, dy = y - kMoonY, d = std::hypot(dx, dy);
  if (d > kMoonR) return behind;
  float craters = fractalNoise(x / 6.0f, y / 6.0f, 3, 31);
  float shade = 0.8f + 0.2f * (1 - d / kMoonR) - 0.14f * smoothstep(0.5f, 0.75f, craters);
  Colour moon = hex(0xf8ecc8) * shade;
  float edge = smoothstep(kMoonR, kMoonR - 1.2f, d);
  return mix(behind, moon, edge);
}

float farRidge(float x) {
  // The range is composed peak by peak (position, height above the shore, steepness), with
  // fractal detail along the crest so the slopes are not straight.
  static const float kPeaks[][3] = {{-10, 70, 0.9f},  {48, 96, 1.2f},  {120, 62, 0.8f},
                                    {196, 112, 1.1f}, {262, 84, 1.0f}, {336, 124, 1.25f},
                                    {392, 90, 1.0f},  {440, 70, 0.9f}};
  float height = 0;
  for (const auto& p : kPeaks) height = std::fmax(height, p[1] - std::fabs(x - p[0]) * p[2]);
  height += 14 * (ridgeNoise(x / 18.0f, 3, 45) - 0.5f) + 5 * (ridgeNoise(x / 5.0f, 2, 47) - 0.5f);
  return 238 - std::fmax(height, 18.f);
}

float nearRidge(float x) {
  // The wooded shore rises on the left and sinks into the water before the town.
  float fall = 1 - smoothstep(150, 250, x);
  return kHorizon - (8 + 46 * ridgeNoise(x / 70.0f, 4, 51)) * fall;
}

// Pointed fir tops along the near ridge: the height above the ridge line at x.
float firs(float x) {
  const float spacing = 7.0f;
  float best = 0;
  int cell = int(std::floor(x / spacing));
  for (int k = cell - 1; k <= cell + 1; ++k) {
    float cx = (float(k) + hashNoise(k, 0, 61)) * spacing;
    float height = 9 + 14 * hashNoise(k, 1, 61);
    float half = height * 0.32f;
    float h = height * (1 - std::fabs(x - cx) / half);
    best = std::fmax(best, h);
  }
  return best;
}

Colour mountainAt(float x, float y, float top) {
  // Violet rock fading into the glow of the horizon, lit from the west, snow on the peaks.
  // Faces turned west catch the last light; gullies run down from the crests.
  float slope = farRidge(x + 2.0f) - farRidge(x - 2.0f);
  float gully = fractalNoise((x + 0.6f * (y - top)) / 9.0f, (y - top) / 18.0f, 3, 46);
  float lit = 0.5f + 0.35f * std::tanh(slope * 0.45f) + 0.22f * (gully - 0.5f);
  Colour rock = mix(hex(0x2a2858), hex(0x615494), clamp01(lit));
  // Snow on the high peaks, deeper the higher the crest, ragged at its lower edge.
  float snow = smoothstep(178, 140, top) * (7 + 12 * smoothstep(170, 120, top));
  float ragged = 10 * (gully - 0.5f) + 6 * (fractalNoise(x / 4.0f, y / 3.0f, 2, 44) - 0.5f);
  if (y - top < snow + ragged) rock = mix(hex(0x8c88c4), hex(0xeae4fa), clamp01(lit + 0.15f));
  float haze = smoothstep(top, kHorizon + 4, y) * 0.55f;
  return mix(rock, hex(0xc07a88), haze);
}

Colour townAt(float x, float y, bool& hit) {
  hit = false;
  if (x < 236 || x > 404 || y > kHorizon) return {};
  // Houses of varying height standing on the shore, each with a lit window or two.
  const float width = 11.0f;
  int k = int(std::floor((x - 236) / width));
  float fx = x - 236 - float(k) * width;
  float height = 7 + 12 * hashNoise(k, 0, 71);
  float roof = 4 + 2 * hashNoise(k, 2, 71);
  float top = kHorizon - height;
  float roofTop = top - roof * (1 - std::fabs(fx - width / 2) / (width / 2));
  if (y < roofTop) return {};
  hit = true;
  Colour wall = mix(hex(0x1a1630), hex(0x2a2444), hashNoise(k, 3, 71));
  if (y < top) return mix(hex(0x241a34), hex(0x3a2a44), hashNoise(k, 4, 71));  // roofs
  int wx = int(std::floor(fx / 3.5f)), wy = int(std::floor((y - top) / 4.0f));
  bool window = std::fmod(fx, 3.5f) > 1.3f && std::fmod(y - top, 4.0f) > 1.6f && fx > 1.5f &&
                fx < width - 1.5f && hashNoise(k * 7 + wx, wy, 73) > 0.55f;
  return window ? hex(0xffd27a) : wall;
}

Colour lighthouseAt(float x, float y, bool& hit) {
  hit = false;
  float top = 192, base = kHorizon;
  if (y < top - 8 || y > base) return {};
  float half = 3.2f + 1.6f * (y - top) / (base - top);
  float dx = x - kLighthouseX;
  if (y < top) {  // the lantern and its roof
    if (std::fabs(dx) > 3.2f) return {};
    hit = true;
    return y < top - 5 ? hex(0x3a2030) : hex(0xfff0b0);
  }
  if (std::fabs(dx) > half) return {};
  hit = true;
  bool red = int(std::floor((y - top) / 9.0f)) % 2 == 1;
  float side = 0.65f + 0.35f * (-dx / half);
  return (red ? hex(0xb04040) : hex(0xd8d0e0)) * (0.55f + 0.4f * side);
}

Colour landAt(float x, float y, bool& hit) {
  // The near shore with its firs, then the town and the lighthouse on the far right.
  hit = true;
  float shore = nearRidge(x);
  if (y > shore - firs(x) * (shore < kHorizon - 4 ? 1.f : 0.f) && y <= kHorizon) {
    float depth = smoothstep(shore - 20, kHorizon, y);
    return mix(hex(0x1a2a3e), hex(0x101a28), depth) *
           (0.85f + 0.3f * valueNoise(x / 3.0f, y / 5.0f, 81));
  }
  Colour c = lighthouseAt(x, y, hit);
  if (hit) return c;
  return townAt(x, y, hit);
}

Colour sceneAt(float x, float y);

Colour waterAt(float x, float y) {
  // The mirror image of what stands above the horizon, broken by ripples and darkened with
  // depth; bright lights stretch into long streaks.
  float depth = (y - kHorizon) / (kFloor - kHorizon);
  float ripple = (fractalNoise(x / 38.0f, y / 1.6f, 3, 91) - 0.5f) * (2 + 10 * depth);
  float mirrorY = 2 * kHorizon - y + ripple * 0.6f;
  Colour above = sceneAt(x + ripple, std::fmax(mirrorY, 0.f));
  float streak = smoothstep(0.62f, 0.78f, fractalNoise(x / 60.0f, y / 1.2f, 2, 93));
  Colour water = mix(above * 0.72f, hex(0x0c1430), 0.25f + 0.5f * depth);
  return water + hex(0x584868) * (streak * 0.25f * (1 - depth));
}

Colour sceneAt(float x, float y) {
  if (y > kHorizon) return waterAt(x, y);
  bool hit = false;
  Colour land = landAt(x, y, hit);
  if (hit) return land;
  float top = farRidge(x);
  if (y > top) return mountainAt(x, y, top);
  return moonAt(x, y, skyAt(x, y));
}

Colour foregroundAt(float x, float y, Colour behind) {
  // Reeds along the near bank, then the stone floor and the two walls.
  if (y >= kFloor || x < 4 || x >= 413) {
    float tone = 0;
    float inside = y >= kFloor ? stoneCourse(x, y - kFloor + 1, 17, 8, tone, 101)
                               : stoneCourse(y, x, 15, 7, tone, 103);
    Colour stone = mix(hex(0x3a3444), hex(0x5a5064), tone);
    float top = y >= kFloor ? smoothstep(kFloor + 1.5f, kFloor, y) : 0.f;  // lit top edge
    stone = mix(stone, hex(0x7a7086), top);
    return mix(hex(0x16121e), stone, inside);
  }
  float bank = 300 + 5 * valueNoise(x / 14.0f, 0, 111);
  if (y > bank) return mix(hex(0x142018), hex(0x0c140e), smoothstep(bank, kFloor, y));
  float reed = valueNoise(x / 1.7f, 0, 113);
  float reedTop = bank - 14 * reed * reed * valueNoise(x / 30.0f, 1, 114);
  if (y > reedTop && std::fmod(x, 2.3f) < 1.1f) return mix(hex(0x24341c), hex(0x121c10), 0.5f);
  return behind;
}

}  // namespace

RgbCanvas paintPlayBackdrop(const ArtContext&) {
  RgbCanvas canvas(423, 319);
  canvas.shade(
      [](float x, float y) {
        Colour c = foregroundAt(x, y, sceneAt(x, y));
        // Keep the scene behind the sprites: a touch darker and less saturated at the edges.
        float vignette = 1 - 0.25f * std::pow(std::fabs(x - 208) / 212, 2.0f);
        float grey = luminance(c);
        return clamp(mix(Colour{grey, grey, grey}, c, 0.85f) * (0.9f * vignette));
      },
      2);
  return canvas;
}

}  // namespace images
