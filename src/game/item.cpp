// Items: falling, resting, blinking out and being collected.
#include "game/item.h"

#include "game/play_state.h"

namespace {
// With the blink threshold below, an item shows steadily up to age 130, then flickers until its
// 200th ageing step expires it.
constexpr uint32_t kLifetime = 200;
constexpr uint32_t kBlinkFrom = 130;
}  // namespace

Item::Item(ImageSet* itemSet, const Vec3& where, int32_t kindOfItem)
    : Sprite(itemSet), itemKind(kindOfItem) {
  kind = KindItem;
  setPixelCollision(true);
  lifetimeFrames = kLifetime;
  velocity = Vec3{0, 6, 0};
  setPosition(where);
  showFrame(itemKind - 1);
}

void Item::move() {
  // From y 300 on it is put back to 299, where 299 + 12 is exactly the floor's 311 and the test no
  // longer holds.
  if (position.y + 12 > kFloorY) {
    velocity.y = 0;
    setXY(position.x, 299);
  }
  Sprite::move();
}

void Item::age() {
  // Platforms touch items too, so a hit without the hero among the touched kinds must not count as
  // collecting.
  if (!hasHitKind(KindHero)) hit = false;
  // Collected: the play rules see expired and hit together.
  if (hit) expired = true;
  if (ageFrames > kBlinkFrom) visible = ageFrames % 2 == 0;
  ++ageFrames;
  if (ageFrames >= lifetimeFrames) expired = true;
}

void Item::onCollision(SceneObject& other) {
  SceneObject::onCollision(other);
  if (other.category == CategorySprite &&
      (other.kind == KindSolidPlatform || other.kind == KindGlassPlatform))
    velocity.y = 0;
}
