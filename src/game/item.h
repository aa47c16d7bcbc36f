// A bonus that drops from a split bubble or a broken glass platform, falls until it rests on the
// floor or a platform, blinks towards its end and is collected by the hero's touch.
#pragma once

#include <cstdint>

#include "engine/sprite.h"
#include "engine/vec3.h"

class Item : public Sprite {
 public:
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
