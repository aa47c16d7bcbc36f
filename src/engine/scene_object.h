// The root of everything a scene holds: category and kind for filing, a float position with
// integer copies, a lifetime, the kinds collided with this frame, and the five per-frame
// operations.
#pragma once

#include <cstdint>

#include "engine/vec3.h"

class Image;

enum Category : int32_t {
  CategoryAll = 0,
  CategorySprite = 1,
  CategoryPicture = 2,
  CategoryNumber = 3,
  CategoryText = 4,
  CategoryOther = 5,
};

class SceneObject {
 public:
  SceneObject();
  virtual ~SceneObject() = default;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // The scene calls move and animate for every object, then runs the collision pass, then age;
  // draw comes after the game's own frame logic.
  virtual void move() {}
  virtual void animate();  // clears hitKinds; every override calls it first
  virtual void age();
  virtual void draw() {}
  virtual void onCollision(SceneObject& other);

  void setPosition(float x, float y, float z);
  void setPosition(const Vec3& p) { setPosition(p.x, p.y, p.z); }
  void setXY(float x, float y) { setPosition(x, y, position.z); }
  void moveBy(float dx, float dy, float dz) {
    setPosition(position.x + dx, position.y + dy, position.z + dz);
  }
  void moveBy(const Vec3& d) { moveBy(d.x, d.y, d.z); }
  void moveByXY(float dx, float dy) { setPosition(position.x + dx, position.y + dy, position.z); }
  bool hasHitKind(int32_t k) const;

  int32_t category = 0;
  int32_t kind = 0;
  uint8_t collisionGroups = 0;
  bool expired = false;
  bool boundsDirty = true;
  Vec3 position;
  int32_t pixelX = 0;
  int32_t pixelY = 0;
  int32_t pixelZ = 0;
  uint32_t lifetimeFrames = 0xFFFFFFFFu;
  uint32_t ageFrames = 0;
  uint32_t hitKinds = 0;
  Image* target;  // the screen image unless told otherwise
  int32_t refCount = 0;
};
