// The game's image resources: id, frame sizes and the scene whose palette shows them. The image
// tool checks every picture it makes against this table; the review sheets use the palettes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

enum class Scene { Play, Title, Interlude };

struct FrameSize {
  int width, height;
};

struct ImageResource {
  uint16_t id;
  const char* name;
  Scene scene;
  std::vector<FrameSize> frames;
};

const std::vector<ImageResource>& imageResources();
const ImageResource* findImageResource(uint16_t id);
uint16_t paletteBitmapId(Scene scene);

}  // namespace images
