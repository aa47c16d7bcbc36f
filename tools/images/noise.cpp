// Value noise built on an integer hash.
#include "images/noise.h"

#include <cmath>

namespace images {
namespace {

// A permuted congruential step: cheap, and every output bit depends on every input bit.
uint32_t mixBits(uint32_t h) {
  const uint32_t state = h * 747796405u + 2891336453u;
  const uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
  return (word >> 22u) ^ word;
}

float fade(float t) {
  return t * t * (3 - 2 * t);
}

}  // namespace

float hashNoise(int32_t x, int32_t y, uint32_t seed) {
  // y is hashed with the seed before x is mixed in, so swapping x and y gives a different value.
  // Negative coordinates simply wrap as unsigned.
  uint32_t h = mixBits(uint32_t(x) * 0x9E3779B1u ^ mixBits(uint32_t(y) + seed * 0x85EBCA77u));
  // Keeping 24 bits makes the conversion to float exact, so the largest result is 16777215 /
  // 16777216 and never rounds up to 1.
  return float(h >> 8) / 16777216.0f;
}

float valueNoise(float x, float y, uint32_t seed) {
  // Floor, not truncation, keeps cells continuous below zero: x = -0.25 lies in cell -1 at 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int32_t ix = int32_t(fx), iy = int32_t(fy);
  float tx = fade(x - fx), ty = fade(y - fy);
  float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
  float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractalNoise(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += valueNoise(x, y, seed + uint32_t(i) * 101u) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    weight *= 0.5f;
  }
  // Dividing by the weights used, 0.875 for three octaves, restores the range; octaves must be at
  // least 1.
  return sum / total;
}

float ridgeNoise(float x, int octaves, uint32_t seed) {
  return fractalNoise(x, 0.5f, octaves, seed);
}

}  // namespace images
