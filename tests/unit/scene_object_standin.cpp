// TEMPORARY stand-in for SceneObject's out-of-line functions, so that the unit tests link before
// the scene objects' own source is merged. Delete this file once src/engine defines them.
#include "app/services.h"
#include "engine/scene_object.h"

SceneObject::SceneObject() : target(&services().screen) {}

void SceneObject::animate() {
  hitKinds = 0;
}

void SceneObject::age() {
  if (++ageFrames == 0xFFFFFFFFu) ageFrames = 0xFFFFFFFEu;
  if (ageFrames > lifetimeFrames) expired = true;
}

void SceneObject::onCollision(SceneObject& other) {
  hitKinds |= 1u << (other.kind & 31);
}

void SceneObject::setPosition(float x, float y, float z) {
  position = {x, y, z};
  pixelX = int32_t(x);
  pixelY = int32_t(y);
  pixelZ = int32_t(z);
  boundsDirty = true;
}
