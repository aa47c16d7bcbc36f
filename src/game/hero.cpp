// The hero's movement, its fire request and how it reacts to what it touches.
#include "game/hero.h"

#include <cstdlib>

#include "engine/keyboard_device.h"

namespace {
constexpr int32_t kWalkLeft[] = {2, 4, 3, 4};
constexpr int32_t kWalkRight[] = {8, 10, 9, 10};
constexpr int32_t kClimb[] = {5, 6};
constexpr float kGravity = 0.6f;
constexpr float kStep = 8.0f;
}  // namespace

Hero::Hero(ImageSet* heroSet, const KeyboardDevice* keysIn, PlayState* playIn)
    : Sprite(heroSet), keys(keysIn), play(playIn) {
  kind = KindHero;
  setPixelCollision(true);
  setPosition(220, 276, -1);
  showFrame(kFrameStanding);
}

template <int32_t N>
void Hero::walkAnimation(const int32_t (&cycle)[N]) {
  // A new picture every fourth frame, the first one at once.
  const int32_t n = play->walkCounter;
  if (n % 4 == 1) showFrame(cycle[((n - 1) / 4) % N]);
}

void Hero::move() {
  if (hit) {
    // Hit: it flies off in an arc, out of the player's hands.
    velocity.y += kGravity;
    moveBy(velocity);
    return;
  }
  const int32_t horizontal = keys->dirX;
  const int32_t vertical = keys->dirY;
  if (fireCooldown > 0) {
    --fireCooldown;
    showFrame(kFrameStanding);
  } else if (horizontal > 0) {
    ++play->walkCounter;
    walkAnimation(kWalkRight);
    moveByXY(kStep, 0);
  } else if (horizontal < 0) {
    ++play->walkCounter;
    walkAnimation(kWalkLeft);
    moveByXY(-kStep, 0);
  } else if (vertical != 0 && atLadder) {
    ++play->walkCounter;
    moveByXY(0, kStep * float(vertical));
    walkAnimation(kClimb);
    climbing = true;
    falling = false;
    velocity = Vec3{};
  } else {
    play->walkCounter = 0;
    showFrame(kFrameStanding);
  }

  if (position.x + 15 > 412) {
    setXY(397, position.y);
    showFrame(9);
  }
  if (position.x < 24) {
    setXY(24, position.y);
    showFrame(4);
  }
  if (position.y + 32 > kFloorY) {
    setXY(position.x, 279);
    falling = false;
    velocity = Vec3{};
  }
  if (position.y < 42 && vertical < 0) {
    setXY(position.x, 42);
    play->walkCounter = 0;
    showFrame(kFrameStanding);
  }
  if (falling && !climbing) velocity = Vec3{0, velocity.y + kGravity, 0};
  moveBy(velocity);

  // Support and ladders are found anew by this frame's collision pass; hitKinds still holds the
  // previous pass here, since animate clears it after move.
  falling = true;
  atLadder = false;
  if (!hasHitKind(KindLadder)) climbing = false;
}

void Hero::age() {
  if (keys->button1Pressed) {
    fireRequested = true;
    shotOrigin = Vec3{position.x, position.y - 144, position.z};
  }
}

void Hero::onCollision(SceneObject& other) {
  SceneObject::onCollision(other);
  if (play->freezeTimer > 0) hit = false;
  // Bubbles meet the hero first in the pass, so only a bubble leaves the hero hit.
  if (other.category == CategorySprite && !hasHitKind(KindBubble)) hit = false;
  if (other.category != CategorySprite || !falling) return;
  const int32_t dx = int32_t(other.position.x - position.x);
  const int32_t dy = int32_t(other.position.y - position.y);
  if (other.kind == KindLadder) {
    if (std::abs(dx) < 10) {
      atLadder = true;
    } else {
      atLadder = false;
      climbing = false;
    }
  } else if (other.kind == KindSolidPlatform || other.kind == KindGlassPlatform) {
    if (dy >= 30) {
      falling = false;
      velocity = Vec3{};
    }
  }
}
