// The pictures the blit benchmarks draw: the game's sprites loaded from the asset folder when it
// holds them, or synthetic look-alikes of the same sizes, and one typical play frame made of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/image_set.h"

namespace bench {

constexpr int32_t kScreenWidth = 420;
constexpr int32_t kScreenHeight = 319;

struct Pictures {
  ImageSet bubbles;   // 80, 40, 20 and 10 pixels square
  ImageSet hero;      // 81 x 73 poses
  ImageSet ropes;     // 12 x 360 rope pictures, and two working pictures redrawn per frame
  ImageSet sparks;    // 12 x 12
  ImageSet glyphs;    // 8 x 14, without run tables or masks like the game's font
  ImageSet digits;    // 15 x 15
  ImageSet backdrop;  // 423 x 319, opaque
  // Which of the sets came from the asset folder, e.g. "real: bubbles hero; synthetic: glyphs".
  std::string origin;
};

// Loaded once, on first use.
Pictures& pictures();

// A sprite measured on its own, at a place where it is not clipped (tall pictures excepted: they
// run off the bottom, which every blit path handles).
struct Subject {
  const char* name;
  int32_t x, y;
  const Image* (*image)();
};
const std::vector<Subject>& subjects();

// One drawing of the typical frame, in order: the image and where its top-left corner goes.
struct Draw {
  const Image* image;
  int32_t x, y;
};
// Backdrop, 8 bubbles, the hero, 2 harpoons, 3 sparks, 30 glyphs and two 3-digit numbers.
const std::vector<Draw>& typicalFrame();

}  // namespace bench
