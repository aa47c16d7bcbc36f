// Ray casting of spheres, capsules and ellipsoids along the view axis.
#include "images/body_renderer.h"

#include <cmath>

namespace images {

// Draws a body made of spheres, capsules and ellipsoids into a sprite that holds material, part,
// shade and depth per pixel. The shape calls append to primitives_; render then places them all in
// pixel units, casts a grid of parallel rays through each pixel and keeps the surface with the
// greatest z, the one nearest the viewer. The hit functions share one contract: they return the
// view z and set a unit normal, or return kNoHit and leave the normal alone. project gives the
// sprite position of a body point, provided it gets the same origin, scale and yaw as render.
float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(Vec3 v) {
  return std::sqrt(dot(v, v));
}
Vec3 normalised(Vec3 v) {
  float l = length(v);
  // A zero vector has no direction and becomes the one facing the viewer, which avoids a division
  // by zero.
  return l > 0 ? v * (1 / l) : Vec3{0, 0, 1};
}

namespace {

// Far below any real depth, so a miss loses every z comparison without a separate test.
constexpr float kNoHit = -1e30f;

// A positive angle carries +z towards +x: a quarter turn takes (0, 0, 1) to (1, 0, 0).
Vec3 turnY(Vec3 p, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}
Vec3 turnZ(Vec3 p, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}
Vec3 turnX(Vec3 p, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
}

// A primitive placed in view space, ready for rays along -z.
struct Placed {
  Primitive shape;
  Vec3 axisX, axisY, axisZ;  // ellipsoid axes in view space
};

// Nearest surface z along the view ray through (x, y), or kNoHit; normal on hit.
float hitSphere(Vec3 c, float r, float x, float y, Vec3& normal) {
  float dx = x - c.x, dy = y - c.y, d2 = dx * dx + dy * dy;
  if (d2 > r * r) return kNoHit;
  // For radius 5 and dx 3, dy 0, dz is 4 and the normal (0.6, 0, 0.8). The positive root is the
  // half of the sphere facing the viewer.
  float dz = std::sqrt(r * r - d2);
  normal = Vec3{dx, dy, dz} * (1 / r);
  return c.z + dz;
}

float hitCapsule(Vec3 a, Vec3 b, float r, float x, float y, Vec3& normal) {
  if (x < std::fmin(a.x, b.x) - r || x > std::fmax(a.x, b.x) + r || y < std::fmin(a.y, b.y) - r ||
      y > std::fmax(a.y, b.y) + r)
    return kNoHit;
  // The ray starts just in front of the capsule and runs along -z; the closed form of a ray
  // against a capsule (body, then the end caps), in double for the products of squares.
  const double top = double(std::fmax(a.z, b.z)) + r + 1;
  const double bax = b.x - a.x, bay = b.y - a.y, baz = b.z - a.z;
  const double oax = x - a.x, oay = y - a.y, oaz = top - a.z;
  const double baba = bax * bax + bay * bay + baz * baz;
  // The ray's direction is (0, 0, -1), so its dot products with the axis and with the offset from
  // a are just the negated z parts.
  const double bard = -baz, baoa = bax * oax + bay * oay + baz * oaz, rdoa = -oaz;
  const double oaoa = oax * oax + oay * oay + oaz * oaz;
  // Equals bax² + bay², the squared length of the axis as seen on screen. Near zero the capsule is
  // seen end-on, the division by qa would fail, and the caps alone decide.
  const double qa = baba - bard * bard;
  double t = -1;
  if (qa > 1e-9) {
    const double qb = baba * rdoa - baoa * bard;
    const double qc = baba * oaoa - baoa * baoa - double(r) * r * baba;
    const double h = qb * qb - qa * qc;
    // The ray misses the endless cylinder around the axis; both cap spheres lie inside that
    // cylinder, so they are missed as well.
    if (h < 0) return kNoHit;
    t = (-qb - std::sqrt(h)) / qa;
    // The hit's place along the axis, scaled by baba: 0 at a, baba at b.
    const double along = baoa + t * bard;
    if (along <= 0 || along >= baba) t = -1;  // outside the body: try the caps
  }
  if (t < 0) {
    // The nearer end cap along the ray; a capsule seen end-on shows only its front sphere.
    double best = -1;
    for (const Vec3& end : {a, b}) {
      double dx = x - end.x, dy = y - end.y, d2 = dx * dx + dy * dy;
      if (d2 > double(r) * r) continue;
      double z = end.z + std::sqrt(double(r) * r - d2);
      double tt = top - z;
      if (best < 0 || tt < best) best = tt;
    }
    if (best < 0) return kNoHit;
    t = best;
  }
  const float z = float(top - t);
  Vec3 p{x, y, z};
  Vec3 ab = b - a;
  // The point of the axis segment nearest the hit; the normal points from there to the surface.
  // The lower bound on the divisor covers a capsule whose ends coincide.
  float along = dot(p - a, ab) / std::fmax(dot(ab, ab), 1e-6f);
  along = along < 0 ? 0 : (along > 1 ? 1 : along);
  normal = normalised(p - (a + ab * along));
  return z;
}

float hitEllipsoid(const Placed& e, float x, float y, Vec3& normal) {
  const Vec3 r = e.shape.radii;
  const float reach = std::fmax(r.x, std::fmax(r.y, r.z));
  if (std::fabs(x - e.shape.a.x) > reach || std::fabs(y - e.shape.a.y) > reach) return kNoHit;
  // The ray starts at z = 0, so the t found below is already the view z and can be returned as the
  // depth.
  Vec3 o = Vec3{x, y, 0} - e.shape.a;
  // Ray o + t (0, 0, 1) in the ellipsoid's unit-sphere coordinates.
  Vec3 po{dot(o, e.axisX) / r.x, dot(o, e.axisY) / r.y, dot(o, e.axisZ) / r.z};
  Vec3 d{e.axisX.z / r.x, e.axisY.z / r.y, e.axisZ.z / r.z};
  float qa = dot(d, d), qb = 2 * dot(po, d), qc = dot(po, po) - 1;
  float disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return kNoHit;
  // The ray runs towards the viewer, so the larger root is the front surface.
  float t = (-qb + std::sqrt(disc)) / (2 * qa);
  Vec3 local = po + d * t;  // on the unit sphere
  // Dividing by the radii a second time gives the ellipsoid's gradient. The unit-sphere point
  // itself would lean the wrong way on a stretched shape.
  Vec3 n = e.axisX * (local.x / r.x) + e.axisY * (local.y / r.y) + e.axisZ * (local.z / r.z);
  normal = normalised(n);
  return t;
}

}  // namespace

void BodyRenderer::sphere(Vec3 c, float r, int material, int part, float gloss) {
  primitives_.push_back(make(Primitive::Sphere, material, part, gloss));
  primitives_.back().a = c;
  primitives_.back().radius = r;
}

void BodyRenderer::capsule(Vec3 a, Vec3 b, float r, int material, int part, float gloss) {
  primitives_.push_back(make(Primitive::Capsule, material, part, gloss));
  Primitive& p = primitives_.back();
  p.a = a;
  p.b = b;
  p.radius = r;
}

void BodyRenderer::ellipsoid(Vec3 c, Vec3 radii, float roll, float tilt, int material, int part,
                             float gloss) {
  primitives_.push_back(make(Primitive::Ellipsoid, material, part, gloss));
  Primitive& p = primitives_.back();
  p.a = c;
  p.radii = radii;
  p.roll = roll;
  p.tilt = tilt;
}

Primitive BodyRenderer::make(Primitive::Kind kind, int material, int part, float gloss) {
  Primitive p;
  p.kind = kind;
  p.material = material;
  p.part = part;
  p.gloss = gloss;
  return p;
}

Vec3 BodyRenderer::project(Vec3 p, float originX, float originY, float scale, float yaw) const {
  // Same turn and scale as in render, but y comes out pointing down, as sprite rows do.
  Vec3 v = turnY(p, yaw);
  return {originX + v.x * scale, originY - v.y * scale, v.z * scale};
}

void BodyRenderer::render(ShadedSprite& sprite, float originX, float originY, float scale,
                          float yaw, const Lighting& light, int samples) const {
  // Everything is placed in pixel units with y pointing up, so the rays are simple.
  std::vector<Placed> placed;
  for (const Primitive& p : primitives_) {
    Placed q{p, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto toView = [&](Vec3 v) {
      Vec3 t = turnY(v, yaw);
      // With y up, the origin's row is negated here, and the sample's y is negated in the same way
      // in the ray loop; the two must stay in step.
      return Vec3{originX + t.x * scale, -originY + t.y * scale, t.z * scale};
    };
    q.shape.a = toView(p.a);
    q.shape.b = toView(p.b);
    q.shape.radius = p.radius * scale;
    q.shape.radii = p.radii * scale;
    // Tilt about x comes first, then roll about z, then the body's yaw; turns do not commute, so
    // another order gives another pose. The axes are only turned, never scaled, and stay unit
    // length.
    q.axisX = turnY(turnZ(turnX({1, 0, 0}, p.tilt), p.roll), yaw);
    q.axisY = turnY(turnZ(turnX({0, 1, 0}, p.tilt), p.roll), yaw);
    q.axisZ = turnY(turnZ(turnX({0, 0, 1}, p.tilt), p.roll), yaw);
    placed.push_back(q);
  }
  // Halfway between the light and the viewer, who looks along -z; a normal in this direction gets
  // the full gloss highlight.
  const Vec3 half = normalised(light.towardsLight + Vec3{0, 0, 1});
  const float step = 1.0f / float(samples);
  for (int py = 0; py < sprite.height; ++py)
    for (int px = 0; px < sprite.width; ++px) {
      int hits = 0;
      // Per material: summed shade, count and nearest depth; the pixel takes the material that
      // the most rays hit.
      struct Tally {
        int material = -1, part = -1, count = 0;
        float shade = 0, depth = kNoHit;
      } tallies[6];
      int used = 0;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
          float x = float(px) + (float(i) + 0.5f) * step;
          float y = -(float(py) + (float(j) + 0.5f) * step);
          float bestZ = kNoHit;
          Vec3 bestN;
          const Primitive* best = nullptr;
          for (const Placed& q : placed) {
            Vec3 n;
            float z = kNoHit;
            switch (q.shape.kind) {
              case Primitive::Sphere:
                z = hitSphere(q.shape.a, q.shape.radius, x, y, n);
                break;
              case Primitive::Capsule:
                z = hitCapsule(q.shape.a, q.shape.b, q.shape.radius, x, y, n);
                break;
              case Primitive::Ellipsoid:
                z = hitEllipsoid(q, x, y, n);
                break;
            }
            // Strictly greater, so at equal depth the primitive added first wins.
            if (z > bestZ) {
              bestZ = z;
              bestN = n;
              best = &q.shape;
            }
          }
          if (!best) continue;
          ++hits;
          // Wrap carries light past the edge of shadow: with wrap 0.5, a normal at right angles to
          // the light still gets 0.33, and the value reaches 0 at a dot product of -0.5.
          float lambert = (dot(bestN, light.towardsLight) + light.wrap) / (1 + light.wrap);
          float shade = light.ambient + light.diffuse * (lambert < 0 ? 0 : lambert);
          if (best->gloss > 0) {
            float s = dot(bestN, half);
            shade += best->gloss * std::pow(s < 0 ? 0 : s, 24.f);
          }
          // Finds the tally for this pair of material and part; the same material on two parts is
          // counted separately.
          int slot = 0;
          while (slot < used &&
                 (tallies[slot].material != best->material || tallies[slot].part != best->part))
            ++slot;
          if (slot == used) {
            // A seventh pair in one pixel is left out of the vote, though its ray still counts in
            // hits.
            if (used == 6) continue;
            tallies[used].material = best->material;
            tallies[used].part = best->part;
            ++used;
          }
          tallies[slot].count++;
          tallies[slot].shade += shade;
          if (bestZ > tallies[slot].depth) tallies[slot].depth = bestZ;
        }
      // Pixels that fewer than half the rays hit keep what the sprite already held: with samples
      // 4, at least 8 of the 16 rays must hit.
      if (hits * 2 < samples * samples) continue;
      int pick = 0;
      for (int s = 1; s < used; ++s)
        if (tallies[s].count > tallies[pick].count ||
            (tallies[s].count == tallies[pick].count && tallies[s].depth > tallies[pick].depth))
          pick = s;
      ShadedPixel& out = sprite.at(px, py);
      out.material = int16_t(tallies[pick].material);
      out.part = int16_t(tallies[pick].part);
      // The mean over the winning pair's own rays, so other surfaces in the pixel do not tint it.
      // The division holds because a pixel that gets here has at least one counted ray.
      out.shade = tallies[pick].shade / float(tallies[pick].count);
      out.depth = tallies[pick].depth;
    }
}

}  // namespace images
