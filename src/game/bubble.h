// A bubble: flies in arcs, bounces off the walls, the ceiling, the floor and the platforms, and
// when a harpoon touches it becomes the left half of its split or pops at the smallest size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/kept_blocks.h"
#include "engine/sprite.h"
#include "game/play_state.h"

class Bubble : public Sprite {
 public:
  // Made and dropped all through play: their memory is kept for the next one.
  static void* operator new(std::size_t size) { return keptBlocksOf<Bubble, 64>().take(size); }
  static void operator delete(void* block, std::size_t size) {
    keptBlocksOf<Bubble, 64>().give(block, size);
  }

  // The set is the game's bubble set, largest first; the play state is borrowed.
  Bubble(ImageSet* bubbleSet, PlayState* play);

  // Radius of a bubble of the size: 5, 10, 20 or 40.
  static int32_t radiusOf(int32_t size) { return 5 << size; }

  // The bounce step and the flight; nothing while the bubbles are frozen.
  void move() override;
  void animate() override;
  // The hit check; a bubble never ages.
  void age() override;
  void onCollision(SceneObject& other) override;

  int32_t size = 0;  // 3 largest .. 0 smallest
  bool split = false;
  bool bounced = false;

 private:
  void bounce();

  PlayState* play;
};
