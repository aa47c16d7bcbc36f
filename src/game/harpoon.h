// A harpoon: a rope that grows straight up from the hero's hands until it reaches the top of the
// field, touches a bubble or is stopped by a platform; a sticky one clings for a while instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kept_blocks.h"
#include "engine/sprite.h"
#include "engine/vec3.h"

class Harpoon : public Sprite {
 public:
  // Made and dropped all through play: their memory is kept for the next one.
  static void* operator new(std::size_t size) { return keptBlocksOf<Harpoon, 8>().take(size); }
  static void operator delete(void* block, std::size_t size) {
    keptBlocksOf<Harpoon, 8>().give(block, size);
  }

  // Over the game's harpoon pictures, at the hero's shot origin.
  Harpoon(ImageSet* harpoonImages, const Vec3& origin);

  // Growth: 7 rows a frame until the tip passes the top of the field.
  void move() override;
  void onCollision(SceneObject& other) override;

  int32_t ropeLength = 73;  // rows of the picture, from its bottom, that show rope
  int32_t ropeTick = 0;     // growth steps taken; chooses the rope picture
  bool sticky = false;
  bool stuck = false;

 private:
  void cling();
};
