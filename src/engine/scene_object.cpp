// The root scene object: position bookkeeping, ageing and the record of kinds hit this frame.
#include "engine/scene_object.h"

#include <cmath>

#include "gfx/screen.h"

namespace {

// Truncation toward zero that stays defined for positions far off the field or not a number.
int32_t truncated(float value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0f) return INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Kinds are 0 to 15; a kind beyond the mask's width has no bit.
uint32_t kindBit(int32_t kind) {
  return kind >= 0 && kind < 32 ? 1u << kind : 0u;
}

}  // namespace

SceneObject::SceneObject() : target(screen()) {}

void SceneObject::animate() {
  hitKinds = 0;
}

void SceneObject::age() {
  // Saturates below the unlimited lifetime, so such an object never expires.
  ageFrames = ageFrames < 0xFFFFFFFEu ? ageFrames + 1 : 0xFFFFFFFEu;
  if (ageFrames > lifetimeFrames) expired = true;
}

void SceneObject::onCollision(SceneObject& other) {
  hitKinds |= kindBit(other.kind);
}

bool SceneObject::hasHitKind(int32_t k) const {
  return (hitKinds & kindBit(k)) != 0;
}

void SceneObject::setPosition(float x, float y, float z) {
  position = Vec3{x, y, z};
  pixelX = truncated(x);
  pixelY = truncated(y);
  pixelZ = truncated(z);
  boundsDirty = true;
}
