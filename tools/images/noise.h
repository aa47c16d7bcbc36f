// Deterministic value noise for procedural scenery: the same seed and point always give the same
// value on every build, since it uses only integer hashing and plain arithmetic.
#pragma once

#include <cstdint>

namespace images {

// A pseudo-random value in [0, 1) for an integer lattice point.
float hashNoise(int32_t x, int32_t y, uint32_t seed);
// Smoothly interpolated lattice noise in [0, 1).
float valueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, each twice the frequency and half the weight; in [0, 1).
float fractalNoise(float x, float y, int octaves, uint32_t seed);
// One-dimensional fractal noise in [0, 1), for skylines and ridges.
float ridgeNoise(float x, int octaves, uint32_t seed);

}  // namespace images
