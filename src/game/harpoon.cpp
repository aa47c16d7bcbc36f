// Harpoons: growth, clinging, and what ends them.
#include "game/harpoon.h"

#include "game/play_state.h"

namespace {
// How long a sticky harpoon clings where it would end.
constexpr uint32_t kClingFrames = 50;
}  // namespace

Harpoon::Harpoon(ImageSet* harpoonImages, const Vec3& origin) : Sprite(harpoonImages) {
  kind = KindHarpoon;
  setPixelCollision(true);
  setPosition(origin);
}

void Harpoon::cling() {
  if (!stuck) lifetimeFrames = ageFrames + kClingFrames;
  stuck = true;
}

void Harpoon::move() {
  if (stuck) return;
  if (position.y + 180 - float(ropeLength) < 0) {
    // The tip has passed the top of the field.
    if (sticky)
      cling();
    else
      expired = true;
  } else {
    ropeLength += 7;
    ++ropeTick;
  }
  Sprite::move();
}

void Harpoon::onCollision(SceneObject& other) {
  SceneObject::onCollision(other);
  if (other.category != CategorySprite) return;
  if (other.kind == KindBubble) {
    expired = true;
    return;
  }
  // Platforms well below the hero's hands, such as the one the hero stands on, do not stop it.
  if (other.position.y > position.y + 160) return;
  if (other.kind == KindSolidPlatform) {
    if (sticky)
      cling();
    else
      expired = true;
  } else if (other.kind == KindGlassPlatform) {
    expired = true;
    other.expired = true;
  }
}
