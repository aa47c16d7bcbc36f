// The hero the player steers: walks on the floor and on platforms, climbs ladders, falls under
// gravity, asks for a harpoon when Space is pressed, and is marked hit when a bubble touches it.
#pragma once

#include <cstdint>

#include "engine/sprite.h"
#include "engine/vec3.h"
#include "game/play_state.h"

class KeyboardDevice;

class Hero : public Sprite {
 public:
  // Frames of the hero set as the hero uses them.
  static constexpr int32_t kFrameHit = 0;
  static constexpr int32_t kFrameStanding = 1;

  // The set is the game's eleven-frame hero set; keys and play state are borrowed.
  Hero(ImageSet* heroSet, const KeyboardDevice* keys, PlayState* play);

  void move() override;
  // The fire check; a hero never ages.
  void age() override;
  void onCollision(SceneObject& other) override;

  bool fireRequested = false;
  Vec3 shotOrigin;
  int32_t fireCooldown = 0;
  bool falling = false;
  bool atLadder = false;
  bool climbing = false;
  int32_t power = 0;  // 0 none, 1 two harpoons at a time, 4 sticky harpoon

 private:
  template <int32_t N>
  void walkAnimation(const int32_t (&cycle)[N]);

  const KeyboardDevice* keys;
  PlayState* play;
};
