// A bonus that drops from a split bubble or a broken glass platform, falls until it rests on the
// floor or a platform, blinks towards its end and is collected by the hero's touch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kept_blocks.h"
#include "engine/sprite.h"
#include "engine/vec3.h"

class Item : public Sprite {
 public:
  // Made and dropped all through play: their memory is kept for the next one.
  static void* operator new(std::size_t size) { return keptBlocksOf<Item, 32>().take(size); }
  static void operator delete(void* block, std::size_t size) {
    keptBlocksOf<Item, 32>().give(block, size);
  }

  // What a collected item does; the play rules apply it.
  enum Kind : int32_t {
    TwoHarpoons = 1,
    Nothing = 2,
    Freeze = 3,
    StickyHarpoon = 4,
    ExtraLife = 5
  };

  Item(ImageSet* itemSet, const Vec3& where, int32_t itemKind);

  void move() override;
  // Collection and ageing.
  void age() override;
  void onCollision(SceneObject& other) override;

  int32_t itemKind;
};
