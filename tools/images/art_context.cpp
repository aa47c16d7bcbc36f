// Loading the sources of the pictures.
#include "images/art_context.h"

#include <cstdio>
#include <cstdlib>

namespace images {

// Loads the palette first and then the two text map files, which are read against it, stopping at
// the first failure. Looking up a map by an unknown name ends the whole tool with exit code 1.
void fail(const std::string& message) {
  std::fprintf(stderr, "make_images: %s\n", message.c_str());
  std::exit(1);
}

bool ArtContext::load(const std::string& folder, std::string& error) {
  if (!sprites.load(folder + "/sprite_palette.txt", error)) return false;
  for (const char* file : {"font.txt", "sprites.txt"})
    if (!loadTextMaps(folder + "/" + file, sprites, maps, error)) return false;
  return true;
}

const IndexedImage& ArtContext::map(const std::string& name) const {
  auto found = maps.find(name);
  if (found == maps.end()) fail("no text map named '" + name + "'");
  return found->second;
}

}  // namespace images
