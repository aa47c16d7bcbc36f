// What every picture generator needs: the shared sprite colours and the pixel-art text maps of
// resources/images, and a way to stop the tool with a message when a source is broken.
#pragma once

#include <string>

#include "images/indexed_image.h"
#include "images/palette_table.h"
#include "images/text_map.h"

namespace images {

struct ArtContext {
  PaletteTable sprites;  // the entries shared by every scene palette
  TextMaps maps;         // every picture of the text maps, by name

  // Loads sprite_palette.txt and every *.txt map file named in maps of the folder.
  bool load(const std::string& folder, std::string& error);
  // The named text map; stops the tool when it is missing.
  const IndexedImage& map(const std::string& name) const;
  uint8_t colour(const std::string& name) const { return sprites.index(name); }
};

[[noreturn]] void fail(const std::string& message);

}  // namespace images
