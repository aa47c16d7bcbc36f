// A flash of three frames where a harpoon is fired, a bubble bursts or glass breaks.
#pragma once

#include <cstddef>

#include "base/kept_blocks.h"
#include "engine/sprite.h"
#include "engine/vec3.h"
#include "game/play_state.h"

class Spark : public Sprite {
 public:
  // Made and dropped all through play: their memory is kept for the next one.
  static void* operator new(std::size_t size) { return keptBlocksOf<Spark, 32>().take(size); }
  static void operator delete(void* block, std::size_t size) {
    keptBlocksOf<Spark, 32>().give(block, size);
  }

  Spark(ImageSet* sparkSet, const Vec3& where) : Sprite(sparkSet) {
    kind = KindSpark;
    setPosition(where);
    lifetimeFrames = 3;
  }
};
