// The little state that the objects of play share with the play rules: the freeze of the
// bubbles and the walk animation's counter. The game owns one and lends it to every hero and
// bubble it makes.
#pragma once

#include <cstdint>

struct PlayState {
  int32_t freezeTimer = 0;  // frames during which bubbles stand still and cannot hurt the hero
  int32_t walkCounter = 0;  // frames of the current walk or climb, shared by all heroes
};

// Kinds of the sprites of play, as the scene files them and the collision pairs name them.
enum PlayKind : int32_t {
  KindSpark = 0,
  KindHero = 1,
  KindHarpoon = 2,
  KindBubble = 3,
  KindItem = 4,
  KindLadder = 5,
  KindSolidPlatform = 6,
  KindGlassPlatform = 7,
};

// The play field's edges as the objects of play test them.
constexpr int32_t kFloorY = 311;
