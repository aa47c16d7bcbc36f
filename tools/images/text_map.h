// Pixel-art text maps: pictures written as rows of characters, one character a pixel, with a
// legend that gives each character a palette colour by name.
//
//   # a comment
//   legend . clear          ('clear' is the transparent index)
//   legend K ink
//   legend 3 gold.3
//   image spark 12 12
//   ............            (exactly <height> rows of exactly <width> characters follow)
//
// Legend lines hold for every later picture of the file and may be redefined between pictures.
#pragma once

#include <map>
#include <string>

#include "images/indexed_image.h"
#include "images/palette_table.h"

namespace images {

using TextMaps = std::map<std::string, IndexedImage>;

// False with a message naming the line on any malformed line, unknown colour or character.
bool parseTextMaps(const std::string& text, const PaletteTable& palette, TextMaps& out,
                   std::string& error);
bool loadTextMaps(const std::string& path, const PaletteTable& palette, TextMaps& out,
                  std::string& error);

}  // namespace images
