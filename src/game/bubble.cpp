// Bubbles: bouncing, splitting and popping, and how they leave platforms.
#include "game/bubble.h"

#include <algorithm>
#include <cmath>

#include "engine/image_object.h"
#include "gfx/image.h"

namespace {
constexpr float kGravity = 0.4f;
}  // namespace

Bubble::Bubble(ImageSet* bubbleSet, PlayState* playIn) : Sprite(bubbleSet), play(playIn) {
  kind = KindBubble;
  setPixelCollision(true);
}

void Bubble::bounce() {
  const int32_t r = radiusOf(size);
  float& vx = velocity.x;
  float& vy = velocity.y;
  // Exactly one rule applies, so a frame at a wall or the ceiling has no gravity.
  if (vx < 0 && pixelX - r < 4) {
    vx = -vx;
  } else if (vx > 0 && pixelX + r > 412) {
    vx = -vx;
  } else if (vy < 0 && pixelY - r < 0) {
    vy = -vy;
  } else if (vy > 0 && pixelY + r > kFloorY) {
    // Every bubble of a size leaves the floor at the same speed, so it always rises as high.
    vy = std::min(-8.0f - 1.7f * float(size), -7.0f);
    bounced = true;
  } else {
    vy += kGravity;
  }
}

void Bubble::move() {
  if (play->freezeTimer != 0) return;
  bounce();
  Sprite::move();
}

void Bubble::animate() {
  Sprite::animate();
  showFrame(3 - size);
}

void Bubble::age() {
  if (!hasHitKind(KindHarpoon)) hit = false;
  if (!hit) return;
  hit = false;
  if (size > 0) {
    // The hit bubble carries on as the left half; the play rules add the right one.
    split = true;
    const float hop = position.y > 276 ? 0.0f : -4.0f;
    velocity = Vec3{-std::fabs(velocity.x), hop, velocity.z};
    moveBy(-float(radiusOf(size - 1)), 0, 0);
    --size;
  } else {
    expired = true;
  }
}

void Bubble::onCollision(SceneObject& other) {
  SceneObject::onCollision(other);
  if (other.category != CategorySprite) return;
  if (other.kind != KindSolidPlatform && other.kind != KindGlassPlatform) return;
  auto& platform = static_cast<ImageObject&>(other);
  const float dx = position.x - other.position.x;
  const float dy = position.y - other.position.y;
  const int32_t ownWidth = image ? image->width() : 0;
  const int32_t platformWidth = platform.image ? platform.image->width() : 0;
  const int32_t w = (ownWidth + platformWidth) / 2;
  float& vx = velocity.x;
  float& vy = velocity.y;
  if (float(w) <= std::fabs(dx) + 3.0f * float(size) && dx * vx < 0) {
    vx = -vx;
  } else if (dy * vy < 0) {
    // Falling onto it, it leaves upwards at three pixels a frame or more.
    vy = vy > 0 ? std::min(-vy, -3.0f) : -vy;
  }
}
