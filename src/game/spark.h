// A flash of three frames where a harpoon is fired, a bubble bursts or glass breaks.
#pragma once

#include "engine/sprite.h"
#include "engine/vec3.h"
#include "game/play_state.h"

class Spark : public Sprite {
 public:
  Spark(ImageSet* sparkSet, const Vec3& where) : Sprite(sparkSet) {
    kind = KindSpark;
    setPosition(where);
    lifetimeFrames = 3;
  }
};
