// The image tool: draws every picture of the game and writes the image resources
// (rcdata_<id>.bin) and the three palette bitmaps (bitmap_<id>.bmp) into the asset folder.
//
//   make_images <folder of resources/images> <asset folder>
#include <cstdio>
#include <map>
#include <string>

#include "images/colour_quantizer.h"
#include "images/image_encoder.h"
#include "images/image_resources.h"
#include "images/palette_bitmap.h"
#include "images/picture_generators.h"
#include "tool_files.h"

using namespace images;

namespace {

// Ordered dither of the backdrops: enough to hide the steps of gradients, too little to make
// the quiet areas behind text look grainy.
constexpr float kBackdropDither = 0.045f;

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!writeBinaryFile(path, bytes)) fail("cannot write " + path);
}

// A scene palette: the shared sprite colours, the rest chosen for the scene's backdrops.
PaletteTable scenePalette(const ArtContext& art, const std::vector<const RgbCanvas*>& backdrops) {
  PaletteTable palette = art.sprites;
  fillFreeEntries(palette, backdrops);
  return palette;
}

void checkSizes(const ImageResource& resource, const std::vector<IndexedImage>& frames) {
  bool ok = frames.size() == resource.frames.size();
  for (size_t i = 0; ok && i < frames.size(); ++i)
    ok = frames[i].width == resource.frames[i].width &&
         frames[i].height == resource.frames[i].height &&
         frames[i].pixels.size() == size_t(frames[i].width) * size_t(frames[i].height);
  if (!ok)
    fail(std::string("the pictures of ") + resource.name + " do not have the sizes they need");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_images <source folder> <asset folder>\n");
    return 2;
  }
  const std::string out = argv[2];
  ArtContext art;
  std::string error;
  if (!art.load(argv[1], error)) fail(error);

  std::map<uint16_t, std::vector<IndexedImage>> frames;
  frames[247] = drawDigits(art);
  frames[248] = {drawSpark(art)};
  frames[249] = drawHero(art);
  frames[250] = drawBubbles(art);
  frames[253] = drawPlatformTiles(art);
  frames[254] = drawHarpoonSegments(art);
  frames[256] = {drawLadder(art)};
  frames[257] = drawItems(art);
  frames[259] = drawPointers(art);
  frames[261] = {drawFontStrip(art)};

  const RgbCanvas play = paintPlayBackdrop(art);
  const RgbCanvas title = paintTitleBackdrop(art);
  const RgbCanvas gamer = paintGamerInterlude(art);
  const RgbCanvas business = paintBusinessInterlude(art);
  std::map<Scene, PaletteTable> palettes;
  palettes[Scene::Play] = scenePalette(art, {&play});
  palettes[Scene::Title] = scenePalette(art, {&title});
  palettes[Scene::Interlude] = scenePalette(art, {&gamer, &business});
  frames[255] = {quantise(play, palettes[Scene::Play], kBackdropDither)};
  frames[260] = {quantise(title, palettes[Scene::Title], kBackdropDither)};
  frames[258] = {quantise(gamer, palettes[Scene::Interlude], kBackdropDither),
                 quantise(business, palettes[Scene::Interlude], kBackdropDither)};

  for (const ImageResource& resource : imageResources()) {
    checkSizes(resource, frames[resource.id]);
    writeFile(out + "/rcdata_" + std::to_string(resource.id) + ".bin",
              encodeResource(frames[resource.id]));
  }
  for (const auto& scene : palettes)
    writeFile(out + "/bitmap_" + std::to_string(paletteBitmapId(scene.first)) + ".bmp",
              paletteBitmap(scene.second.colours()));
  return 0;
}
