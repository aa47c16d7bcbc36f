// Writing the screen picture through its palette.
#include "screen_png.h"

#include <vector>

#include "gfx/image.h"
#include "gfx/palette.h"
#include "png_writer.h"

// Turns the indexed screen into packed RGB, top row first, by looking each pixel byte up in the
// palette, then hands the bytes to the PNG writer. A screen without pixel data gives false before
// any file is written.
bool writeScreenPng(const std::string& path, const Image& screen, const Palette& palette) {
  if (!screen.pixels.data) return false;
  const sys::PaletteColour* colours = palette.colours();
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(screen.width()) * size_t(screen.height()) * 3);
  for (int32_t y = 0; y < screen.height(); ++y) {
    const uint8_t* row = screen.pixels.row(y);
    for (int32_t x = 0; x < screen.width(); ++x) {
      const sys::PaletteColour& c = colours[row[x]];
      rgb.push_back(c.red);
      rgb.push_back(c.green);
      rgb.push_back(c.blue);
    }
  }
  return writePng(path, screen.width(), screen.height(), rgb);
}
