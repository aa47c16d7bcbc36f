// Painting pieces that the backdrops share: skies, stars, hills, stone walls, soft glows. All
// are functions of a point, so that the canvas can supersample them.
#pragma once

#include <vector>

#include "images/colour.h"

namespace images {

struct GradientStop {
  float at;  // 0 to 1
  Colour colour;
};

// A colour from stops in increasing order of at; t outside is clamped.
Colour gradient(const std::vector<GradientStop>& stops, float t);

// Height of a hill line at x: base minus up to amplitude, from smooth fractal noise.
float ridge(float x, float base, float amplitude, float wavelength, uint32_t seed, int octaves = 4);

// Brightness (0 to 1) of a star field at a point: sparse small points of varying strength.
float stars(float x, float y, float density, uint32_t seed);

// A soft round glow: 1 at the centre falling to 0 at radius.
float glow(float x, float y, float cx, float cy, float radius);

// Mortar lines of a course of stones (rows of height h, stones of width w, every second row
// offset by half a stone): 0 in the mortar, 1 inside a stone, with per-stone variation in
// `tone` (0 to 1).
float stoneCourse(float x, float y, float w, float h, float& tone, uint32_t seed);

}  // namespace images
