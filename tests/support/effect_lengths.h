// Three of the game's effects, short to long, with their lengths: the ones the recorded sound
// tests play and time.
#pragma once

#include <cstdint>

#include "resource_ids.h"

struct EffectLength {
  uint16_t id;
  double seconds;
};

constexpr EffectLength kTimedEffects[] = {{IDW_FIRE, 0.12}, {IDW_HIT, 0.99}, {IDW_GLASS, 1.22}};
