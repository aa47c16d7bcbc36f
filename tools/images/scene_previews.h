// Previews of the game's scenes put together from the built assets, for judging the art as the
// player will see it: the play scene with a level, the title with each choice pointed at, and
// the interludes with their texts.
#pragma once

#include <string>

#include "gfx/palette.h"
#include "images/image_resources.h"

namespace images {

struct ScenePalettes {
  Palette& of(Scene scene) {
    return scene == Scene::Play ? play : (scene == Scene::Title ? title : interlude);
  }
  Palette play, title, interlude;
};

bool writeScenePreviews(ScenePalettes& palettes, const std::string& folder);

}  // namespace images
