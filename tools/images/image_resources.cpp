// The table of image resources.
#include "images/image_resources.h"

namespace images {
namespace {

// The count must not be negative, since the cast to size_t would turn it into a huge length.
std::vector<FrameSize> repeat(int count, FrameSize size) {
  return std::vector<FrameSize>(size_t(count), size);
}

// Twelve frames in all: indices 0-9 are 15 x 15, then the two odd sizes at 10 and 11.
std::vector<FrameSize> digitsAndIcons() {
  std::vector<FrameSize> frames = repeat(10, {15, 15});
  frames.push_back({13, 17});  // lives icon
  frames.push_back({42, 15});  // kept in the set, never shown
  return frames;
}

}  // namespace

const std::vector<ImageResource>& imageResources() {
  // Built on the first call and const from then on, so references and pointers into it stay valid
  // until the program exits.
  static const std::vector<ImageResource> table = {
      {247, "digits", Scene::Play, digitsAndIcons()},
      {248, "spark", Scene::Play, repeat(1, {12, 12})},
      {249, "hero", Scene::Play, repeat(8, {81, 73})},
      {250, "bubbles", Scene::Play, {{80, 80}, {40, 40}, {20, 20}, {10, 10}}},
      {253, "platform_tiles", Scene::Play, repeat(6, {12, 12})},
      {254, "harpoon_segments", Scene::Play, repeat(4, {12, 12})},
      {255, "play_backdrop", Scene::Play, repeat(1, {423, 319})},
      {256, "ladder", Scene::Play, repeat(1, {36, 12})},
      {257, "items", Scene::Play, repeat(5, {30, 23})},
      {258, "interlude_backdrops", Scene::Interlude, repeat(2, {423, 319})},
      {259, "pointers", Scene::Interlude, repeat(2, {28, 21})},
      {260, "title_backdrop", Scene::Title, repeat(1, {423, 319})},
      {261, "font", Scene::Title, repeat(1, {752, 14})},
  };
  return table;
}

// Scans the table in order and returns a pointer into it, which the caller must not delete. An id
// without an entry, such as 251, gives null.
const ImageResource* findImageResource(uint16_t id) {
  for (const ImageResource& r : imageResources())
    if (r.id == id) return &r;
  return nullptr;
}

uint16_t paletteBitmapId(Scene scene) {
  switch (scene) {
    case Scene::Play:
      return 139;
    case Scene::Title:
      return 140;
    case Scene::Interlude:
      return 141;
  }
  // Reached only by a value outside the three enumerators, which gets the Play palette.
  return 139;
}

}  // namespace images
