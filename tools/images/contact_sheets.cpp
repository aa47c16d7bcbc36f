// Review sheets of the game's pictures, made from the built assets exactly as the game reads
// them: every image resource through ImageSet::load and every palette through
// Palette::loadFromBitmap. Writes one PNG per image resource (all frames, enlarged, transparent
// pixels as a checkerboard), one per palette, and previews of the scenes put together.
//
//   contact_sheets <asset folder> <output folder>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/image_set.h"
#include "gfx/palette.h"
#include "images/image_resources.h"
#include "images/scene_previews.h"
#include "png_writer.h"
#include "sys/null/null_resources.h"

using namespace images;

namespace {

struct Sheet {
  Sheet(int w, int h) : width(w), height(h), rgb(size_t(w) * size_t(h) * 3, 40) {}
  void put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  int width, height;
  std::vector<uint8_t> rgb;
};

// Draws rows [row0, row1) and columns [col0, col1) of an image at (x, y), scale x scale.
void drawImage(Sheet& sheet, const Image& image, const Palette& palette, int x, int y, int scale,
               int col0, int col1, int row0, int row1) {
  for (int r = row0; r < row1; ++r)
    for (int c = col0; c < col1; ++c) {
      uint8_t v = image.pixels.get(c, r);
      for (int j = 0; j < scale; ++j)
        for (int i = 0; i < scale; ++i) {
          int px = x + (c - col0) * scale + i, py = y + (r - row0) * scale + j;
          if (v == kTransparentIndex) {
            uint8_t grey = ((px / 6 + py / 6) & 1) ? 92 : 128;
            sheet.put(px, py, grey, grey, grey);
          } else {
            const sys::PaletteColour& c3 = palette.colours()[v];
            sheet.put(px, py, c3.red, c3.green, c3.blue);
          }
        }
    }
}

int scaleFor(const ImageResource& resource) {
  int largest = 0;
  for (const FrameSize& f : resource.frames)
    largest = std::max(largest, std::max(f.width, f.height));
  if (largest >= 400) return 1;
  return std::max(2, std::min(6, 160 / largest));
}

bool sheetOfResource(const ImageResource& resource, const Palette& palette,
                     const std::string& out) {
  ImageSet set;
  if (!set.load(resource.id)) {
    std::fprintf(stderr, "contact_sheets: resource %u cannot be opened\n", resource.id);
    return false;
  }
  if (set.size() != int(resource.frames.size())) {
    std::fprintf(stderr, "contact_sheets: resource %u has %d frames\n", resource.id, set.size());
    return false;
  }
  const int gap = 8;
  // A long, low strip (the font) is cut into bands so that it stays readable.
  const bool strip = resource.frames.size() == 1 && resource.frames[0].width > 4 * 100 &&
                     resource.frames[0].height < 40;
  const int scale = strip ? 3 : scaleFor(resource);
  const int band = strip ? 96 : 0;  // columns per band: twelve 8-pixel glyphs
  const int maxWidth = strip ? band * scale + 2 * gap : 1000;
  // Lay the frames out in rows.
  struct Spot {
    int x, y, col0, col1;
    const Image* image;
  };
  std::vector<Spot> spots;
  int x = gap, y = gap, rowHeight = 0, width = 0;
  for (int i = 0; i < set.size(); ++i) {
    const Image* image = set.get(i);
    if (strip) {
      for (int c = 0; c < image->width(); c += band) {
        spots.push_back({gap, y, c, std::min(image->width(), c + band), image});
        y += image->height() * scale + gap;
      }
      width = maxWidth;
      continue;
    }
    int w = image->width() * scale, h = image->height() * scale;
    if (x > gap && x + w + gap > maxWidth) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    spots.push_back({x, y, 0, image->width(), image});
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
    width = std::max(width, x);
  }
  int height = strip ? y : y + rowHeight + gap;
  Sheet sheet(width, height);
  for (const Spot& s : spots)
    drawImage(sheet, *s.image, palette, s.x, s.y, scale, s.col0, s.col1, 0, s.image->height());
  std::string path = out + "/rcdata_" + std::to_string(resource.id) + "_" + resource.name + ".png";
  return writePng(path, sheet.width, sheet.height, sheet.rgb);
}

bool sheetOfPalette(uint16_t id, const Palette& palette, const std::string& out) {
  const int cell = 20;
  Sheet sheet(16 * cell, 16 * cell);
  for (int i = 0; i < 256; ++i) {
    const sys::PaletteColour& c = palette.colours()[i];
    for (int y = 1; y < cell - 1; ++y)
      for (int x = 1; x < cell - 1; ++x)
        sheet.put((i % 16) * cell + x, (i / 16) * cell + y, c.red, c.green, c.blue);
  }
  return writePng(out + "/palette_" + std::to_string(id) + ".png", sheet.width, sheet.height,
                  sheet.rgb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact_sheets <asset folder> <output folder>\n");
    return 2;
  }
  sys::setResourceDir(argv[1]);
  const std::string out = argv[2];
  mkdir(out.c_str(), 0755);

  ScenePalettes palettes;
  for (Scene scene : {Scene::Play, Scene::Title, Scene::Interlude}) {
    Palette& palette = palettes.of(scene);
    palette.loadFromBitmap(paletteBitmapId(scene));
    // Only a loaded palette bitmap has the marker colour on the transparent index.
    const sys::PaletteColour& marker = palette.colours()[kTransparentIndex];
    if (marker.red != 255 || marker.green != 0 || marker.blue != 255) {
      std::fprintf(stderr, "contact_sheets: palette %u cannot be read\n", paletteBitmapId(scene));
      return 1;
    }
    if (!sheetOfPalette(paletteBitmapId(scene), palette, out)) return 1;
  }
  for (const ImageResource& resource : imageResources())
    if (!sheetOfResource(resource, palettes.of(resource.scene), out)) return 1;
  return writeScenePreviews(palettes, out) ? 0 : 1;
}
