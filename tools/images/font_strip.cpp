// The font strip: the glyphs of the text maps side by side in the game's glyph order, on the
// transparent index. Glyph i is columns 8i to 8i + 7.
#include <cstdio>

#include "gfx/glyph_order.h"
#include "images/picture_generators.h"

namespace images {

IndexedImage drawFontStrip(const ArtContext& art) {
  IndexedImage strip(kGlyphWidth * kGlyphCount, kGlyphHeight);
  for (int i = 0; i < kGlyphCount; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", unsigned(glyphOrder[i]));
    const IndexedImage& glyph = art.map(name);
    if (glyph.width != kGlyphWidth || glyph.height != kGlyphHeight)
      fail(std::string("glyph ") + name + " is not 8 x 14");
    strip.blit(glyph, kGlyphWidth * i, 0);
  }
  return strip;
}

}  // namespace images
