// The order of the 94 glyphs in the font strip and in every glyph set: glyph i shows the
// character whose Latin-1 code is glyphOrder[i]. Characters not listed draw as the number sign.
#pragma once

#include <cstdint>

constexpr int32_t kGlyphCount = 94;
constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kGlyphHeight = 14;
constexpr uint8_t kFallbackGlyph = 11;  // the number sign

inline constexpr uint8_t glyphOrder[kGlyphCount] = {
    '0',  '1', '2', '3', '4',  '5', '6', '7', '8', '9', ':', '#',  '.',  '+',  '-',  '*',
    '/',  '=', ',', ' ', 'a',  'b', 'c', 'd', 'e', 'f', 'g', 'h',  'i',  'j',  'k',  'l',
    'm',  'n', 'o', 'p', 'q',  'r', 's', 't', 'u', 'v', 'w', 'x',  'y',  'z',  0xE5, 0xE4,
    0xF6, '!', '?', '"', '\'', '(', ')', '&', '@', '~', '_', '\\', '<',  '>',  ';',  '[',
    ']',  'A', 'B', 'C', 'D',  'E', 'F', 'G', 'H', 'I', 'J', 'K',  'L',  'M',  'N',  'O',
    'P',  'Q', 'R', 'S', 'T',  'U', 'V', 'W', 'X', 'Y', 'Z', 0xC5, 0xC4, 0xD6,
};
