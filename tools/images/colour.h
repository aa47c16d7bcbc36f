// Floating-point RGB colours (0 to 1 per channel) for procedural painting before quantisation.
#pragma once

#include <cstdint>

namespace images {

// Plain value arithmetic on RGB triples. The operators and mix leave their results unclamped, so
// sums may pass 1 or fall below 0 during painting; clamp brings them back into range before a
// conversion to integers.
struct Colour {
  float r = 0, g = 0, b = 0;
};

inline Colour operator+(Colour a, Colour b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Colour operator-(Colour a, Colour b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Colour operator*(Colour a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Colour operator*(Colour a, Colour b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Colour mix(Colour a, Colour b, float t) {
  return a + (b - a) * t;
}
inline float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline Colour clamp(Colour c) {
  return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}
// e0 and e1 must differ, as their difference is the divisor. With edges 0 and 1, x = 0.25 gives
// 0.0625 * 2.5 = 0.15625.
inline float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// A colour from a 0xRRGGBB literal.
inline Colour hex(uint32_t v) {
  return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
}
inline float luminance(Colour c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace images
