// An 8-bit RGB colour: a palette entry as the asset tools and their tests write it.
#pragma once

#include <cstdint>

namespace images {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

}  // namespace images
