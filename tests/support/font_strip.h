// A stand-in font strip for tests without the real art: glyph i is a block of index i + 1
// (columns 1 to 6, rows 2 to 11 of its 8 x 14 cell) on transparent pixels.
#pragma once

#include "gfx/glyph_order.h"
#include "gfx/image.h"
#include "gfx/image_set.h"

inline void addFontStrip(ImageSet& set) {
  Image* strip = set.addBlank(kGlyphCount * kGlyphWidth, kGlyphHeight);
  strip->fill(kTransparentIndex);
  for (int32_t i = 0; i < kGlyphCount; ++i)
    for (int32_t y = 2; y <= 11; ++y)
      for (int32_t x = 1; x <= 6; ++x) strip->pixels.set(kGlyphWidth * i + x, y, uint8_t(i + 1));
  strip->scanTransparency();
}
