// A small ray caster for figures built from spheres, capsules and ellipsoids, seen straight on
// (orthographic) after turning the model about its vertical axis. It gives shaded sprites that
// stay consistent from frame to frame, which is what an animation cycle needs.
//
// Model space: x to the figure's right when it faces the viewer, y up, z towards the viewer.
#pragma once

#include <vector>

#include "images/shaded_sprite.h"

namespace images {

struct Vec3 {
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }

  float x = 0, y = 0, z = 0;
};

float dot(Vec3 a, Vec3 b);
Vec3 normalised(Vec3 v);
float length(Vec3 v);

struct Primitive {
  enum Kind { Sphere, Capsule, Ellipsoid } kind = Sphere;
  Vec3 a;            // centre, or first end of a capsule
  Vec3 b;            // second end of a capsule
  Vec3 radii;        // ellipsoid half-axes along its own axes
  float radius = 1;  // sphere and capsule
  float roll = 0;    // ellipsoid: turn about the model's z axis (radians)
  float tilt = 0;    // ellipsoid: turn about the model's x axis (radians), applied first
  int material = 0;
  int part = 0;
  float gloss = 0;  // strength of a specular highlight
};

struct Lighting {
  Vec3 towardsLight = normalised({-0.55f, 0.65f, 0.55f});
  float ambient = 0.22f;
  float diffuse = 0.78f;
  float wrap = 0.25f;  // lets light reach a little past the terminator, for rounder forms
};

class BodyRenderer {
 public:
  void clear() { primitives_.clear(); }
  void sphere(Vec3 c, float r, int material, int part, float gloss = 0);
  void capsule(Vec3 a, Vec3 b, float r, int material, int part, float gloss = 0);
  void ellipsoid(Vec3 c, Vec3 radii, float roll, float tilt, int material, int part,
                 float gloss = 0);

  // Renders into sprite: model point (0, 0, 0) lands on pixel (originX, originY); one model unit
  // is scale pixels; yaw turns the model about y before viewing (0 shows its front, positive
  // turns its front towards the viewer's left). samples x samples rays per pixel decide coverage
  // (half or more) and the averaged shade.
  void render(ShadedSprite& sprite, float originX, float originY, float scale, float yaw,
              const Lighting& light, int samples = 3) const;

  // Where a model point lands (x, y in pixels, z the depth of the sprite's depth values).
  Vec3 project(Vec3 p, float originX, float originY, float scale, float yaw) const;

 private:
  static Primitive make(Primitive::Kind kind, int material, int part, float gloss);

  std::vector<Primitive> primitives_;
};

}  // namespace images
