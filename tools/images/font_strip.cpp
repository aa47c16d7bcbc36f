// The font strip: the glyphs of the text maps side by side in the game's glyph order, on the
// transparent index. Glyph i is columns 8i to 8i + 7.
#include <cstdio>

#include "images/picture_generators.h"

namespace images {
namespace {

// The order in which the game splits the strip: digits, some punctuation, space, small letters,
// small a-ring, a-diaeresis, o-diaeresis, more punctuation, capitals and their three accented
// forms, as Latin-1 codes.
const unsigned char kGlyphOrder[] =
    "0123456789:#.+-*/=, abcdefghijklmnopqrstuvwxyz\xe5\xe4\xf6!?\"'()&@~_\\<>;[]"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xc5\xc4\xd6";
constexpr int kGlyphs = 94;
static_assert(sizeof kGlyphOrder == kGlyphs + 1, "94 glyphs and the terminator");

}  // namespace

IndexedImage drawFontStrip(const ArtContext& art) {
  IndexedImage strip(8 * kGlyphs, 14);
  for (int i = 0; i < kGlyphs; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", unsigned(kGlyphOrder[i]));
    const IndexedImage& glyph = art.map(name);
    if (glyph.width != 8 || glyph.height != 14)
      fail(std::string("glyph ") + name + " is not 8 x 14");
    strip.blit(glyph, 8 * i, 0);
  }
  return strip;
}

}  // namespace images
