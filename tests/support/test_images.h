// Small images for the engine tests, drawn from rows of text: '#' is opaque, '.' transparent.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>

#include "gfx/image.h"

inline std::unique_ptr<Image> imageFromRows(std::initializer_list<const char*> rows,
                                            uint8_t ink = 7) {
  const auto width = static_cast<int32_t>(std::strlen(*rows.begin()));
  auto image = std::make_unique<Image>(width, static_cast<int32_t>(rows.size()));
  int32_t y = 0;
  for (const char* row : rows) {
    for (int32_t x = 0; x < width; ++x)
      image->pixels.set(x, y, row[x] == '#' ? ink : kTransparentIndex);
    ++y;
  }
  image->scanTransparency();
  image->buildCollisionMasks();
  return image;
}

// A fully opaque w x h image with collision masks.
inline std::unique_ptr<Image> solidImage(int32_t w, int32_t h, uint8_t ink = 7) {
  auto image = std::make_unique<Image>(w, h);
  image->fill(ink);
  image->buildCollisionMasks();
  return image;
}
