// The hero: a young adventurer in a teal jacket, built from rounded solids and posed for each
// frame, so that the walk and climb cycles keep his proportions exactly. Frames: 0 hit, 1
// standing, 2-4 walking left (stride, stride with the other foot, passing), 5-6 climbing seen
// from behind, 7 the plain silhouette whose collision shape every hero frame uses.
#include <algorithm>
#include <cmath>

#include "images/body_renderer.h"
#include "images/picture_generators.h"

namespace images {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.f;
constexpr int kWidth = 81, kHeight = 73;
// The hero's centre is the frame's centre (40, 36); he stands on the floor 32 pixels below it.
constexpr float kFootX = 40.5f, kFootY = 69.f;

enum Material { Skin, Hair, Jacket, Trousers, Boots, Gloves, Buckle, MaterialCount };
enum Part {
  HeadPart,
  HairPart,
  TorsoPart,
  HipsPart,
  LeftThigh,
  LeftShin,
  LeftFoot,
  RightThigh,
  RightShin,
  RightFoot,
  LeftUpperArm,
  LeftForearm,
  LeftHand,
  RightUpperArm,
  RightForearm,
  RightHand,
  BeltPart
};

struct Limb {
  float swing = 0;   // forward (towards the face) from hanging straight down, degrees
  float spread = 0;  // outward, degrees
  float bend = 0;    // knee backward or elbow forward, degrees
  float reach = 1;   // length of the limb; a climber stretches a little further than he could
};

enum class Face { Smile, Dazed, Hidden };

struct Pose {
  float yaw = 0;       // 0 faces the viewer; -90 faces left
  float lean = 0;      // body tilt forward, degrees
  float headRoll = 0;  // head tilt sideways, degrees
  float bob = 0;       // extra height of the body above the legs
  Limb leftLeg, rightLeg, leftArm, rightArm;
  Face face = Face::Smile;
  bool arms = true;  // the collision silhouette leaves them out
};

Vec3 limbDirection(const Limb& l, float side, float extraSwing) {
  // Hanging down, turned outward about z, then swung forward about x.
  float spread = l.spread * kDeg * side, swing = (l.swing + extraSwing) * kDeg;
  Vec3 d{std::sin(spread), -std::cos(spread), 0};
  return {d.x, d.y * std::cos(swing), -d.y * std::sin(swing)};
}

struct Joints {
  Vec3 hip[2], knee[2], ankle[2], shoulder[2], elbow[2], wrist[2];
  Vec3 head;
};

Joints place(const Pose& p) {
  Joints j;
  const Limb* legs[2] = {&p.leftLeg, &p.rightLeg};
  const Limb* arms[2] = {&p.leftArm, &p.rightArm};
  for (int s = 0; s < 2; ++s) {
    float side = s == 0 ? -1.f : 1.f;  // the figure's left is the viewer's left when it faces away
    j.hip[s] = {side * 4.2f, 23.f + p.bob, 0};
    j.knee[s] = j.hip[s] + limbDirection(*legs[s], side, 0) * 10.f;
    j.ankle[s] = j.knee[s] + limbDirection(*legs[s], side, -legs[s]->bend) * 9.5f;
    float lean = p.lean * kDeg;
    j.shoulder[s] = {side * 9.4f, 23.f + p.bob + 15.f * std::cos(lean), 15.f * std::sin(lean)};
    j.elbow[s] = j.shoulder[s] + limbDirection(*arms[s], side, 0) * (8.f * arms[s]->reach);
    j.wrist[s] =
        j.elbow[s] + limbDirection(*arms[s], side, arms[s]->bend) * (7.5f * arms[s]->reach);
  }
  float lean = p.lean * kDeg;
  j.head = {0, 23.f + p.bob + 27.f * std::cos(lean), 27.f * std::sin(lean)};
  return j;
}

void build(BodyRenderer& r, const Pose& p, const Joints& j) {
  const float lean = p.lean * kDeg;
  const Vec3 chest{0, 23.f + p.bob + 9.5f * std::cos(lean), 9.5f * std::sin(lean)};
  const Vec3 hips{0, 23.f + p.bob, 0};
  // Legs and boots.
  for (int s = 0; s < 2; ++s) {
    int base = s == 0 ? LeftThigh : RightThigh;
    r.capsule(j.hip[s], j.knee[s], 4.3f, Trousers, base);
    r.capsule(j.knee[s], j.ankle[s], 3.8f, Trousers, base + 1);
    Vec3 toe = j.ankle[s] + Vec3{0, -1.8f, 2.8f};
    r.ellipsoid(toe, {4.0f, 3.3f, 6.0f}, 0, 0, Boots, base + 2, 0.35f);
  }
  r.ellipsoid(hips, {8.4f, 5.6f, 5.8f}, 0, -lean, Trousers, HipsPart);
  r.ellipsoid(chest, {9.6f, 9.8f, 6.6f}, 0, -lean, Jacket, TorsoPart);
  r.ellipsoid(hips + Vec3{0, 3.6f, 0.3f}, {8.8f, 1.7f, 6.3f}, 0, -lean, Boots, BeltPart);
  r.sphere(hips + Vec3{0, 3.6f, 6.0f}, 1.9f, Buckle, BeltPart, 0.8f);
  // Neck, head and hair.
  r.capsule(chest + Vec3{0, 8, 0}, j.head + Vec3{0, -6, 0}, 2.6f, Skin, HeadPart);
  const float roll = p.headRoll * kDeg;
  auto headPoint = [&](Vec3 local) {
    // Turn about z for the tilt of the head, around its centre.
    float c = std::cos(roll), s = std::sin(roll);
    return j.head + Vec3{c * local.x - s * local.y, s * local.x + c * local.y, local.z};
  };
  r.ellipsoid(headPoint({0, 0, 0.6f}), {9.4f, 9.6f, 8.8f}, roll, 0, Skin, HeadPart);
  r.sphere(headPoint({0, -1.4f, 9.1f}), 1.8f, Skin, HeadPart);      // nose
  r.sphere(headPoint({-9.2f, -0.8f, 0.2f}), 2.2f, Skin, HeadPart);  // ears
  r.sphere(headPoint({9.2f, -0.8f, 0.2f}), 2.2f, Skin, HeadPart);
  r.ellipsoid(headPoint({0, 3.6f, -1.6f}), {10.1f, 7.4f, 9.5f}, roll, 0.25f, Hair, HairPart, 0.3f);
  r.ellipsoid(headPoint({0, -0.6f, -3.4f}), {9.5f, 7.6f, 7.0f}, roll, 0, Hair, HairPart, 0.3f);
  // A fringe over the forehead and three tufts standing up at the back.
  r.ellipsoid(headPoint({-2.5f, 6.2f, 6.4f}), {5.2f, 2.7f, 3.0f}, roll + 0.35f, 0, Hair, HairPart,
              0.3f);
  r.ellipsoid(headPoint({3.2f, 6.6f, 6.0f}), {4.3f, 2.5f, 3.0f}, roll - 0.3f, 0, Hair, HairPart,
              0.3f);
  r.capsule(headPoint({-1, 8, -2}), headPoint({-4, 13, -5.5f}), 2.5f, Hair, HairPart, 0.3f);
  r.capsule(headPoint({1, 8.5f, -3}), headPoint({1.5f, 13.5f, -7.5f}), 2.5f, Hair, HairPart, 0.3f);
  r.capsule(headPoint({3.5f, 7.5f, -2}), headPoint({7, 11.5f, -5}), 2.3f, Hair, HairPart, 0.3f);
  // Arms: jacket sleeves, bare forearms and white gloves.
  for (int s = 0; s < 2 && p.arms; ++s) {
    int base = s == 0 ? LeftUpperArm : RightUpperArm;
    r.capsule(j.shoulder[s], j.elbow[s], 3.5f, Jacket, base);
    r.capsule(j.elbow[s], j.wrist[s], 2.9f, Skin, base + 1);
    Vec3 hand = j.wrist[s] + normalised(j.wrist[s] - j.elbow[s]) * 1.6f;
    r.sphere(hand, 3.5f, Gloves, base + 2, 0.4f);
  }
}

// Lowest model height any part of the figure reaches, so the pose can stand on the floor.
float lowestPoint(const Joints& j) {
  float low = 1e9f;
  for (int s = 0; s < 2; ++s) low = std::fmin(low, j.ankle[s].y - 1.8f - 3.3f);
  return low;
}

// Where and how large the model appears in a picture.
struct View {
  int width = kWidth, height = kHeight;
  float x = kFootX, y = kFootY;  // where the model's origin lands
  float floorY = kFootY;         // the row the feet stand on, unless a portrait
  float scale = 1;
  bool portrait = false;  // eyes of a single pixel for a small picture
};

ShadedSprite renderPose(const Pose& pose, View& view, BodyRenderer& body) {
  Joints joints = place(pose);
  if (!view.portrait) view.y = view.floorY + lowestPoint(joints) * view.scale;
  body.clear();
  build(body, pose, joints);
  ShadedSprite sprite(view.width, view.height);
  Lighting light;
  body.render(sprite, view.x, view.y, view.scale, pose.yaw * kDeg, light, 4);
  return sprite;
}

// Eyes and mouth, painted on the face where it faces the viewer.
void paintFace(IndexedImage& out, const ShadedSprite& sprite, const Pose& pose,
               const BodyRenderer& body, const View& view, const ArtContext& art) {
  if (pose.face == Face::Hidden) return;
  Joints j = place(pose);
  const float roll = pose.headRoll * kDeg;
  auto headPoint = [&](Vec3 local) {
    float c = std::cos(roll), s = std::sin(roll);
    return j.head + Vec3{c * local.x - s * local.y, s * local.x + c * local.y, local.z};
  };
  const float yaw = pose.yaw * kDeg;
  auto visible = [&](Vec3 model, int& px, int& py) {
    Vec3 at = body.project(model, view.x, view.y, view.scale, yaw);
    px = int(std::floor(at.x));
    py = int(std::floor(at.y));
    if (!sprite.filled(px, py)) return false;
    const ShadedPixel& p = sprite.at(px, py);
    return p.part == HeadPart && std::fabs(p.depth - at.z) < 1.8f * view.scale;
  };
  const uint8_t ink = art.colour("ink"), white = art.colour("white");
  // Face pixels are k x k blocks, so a larger hero keeps the same face.
  const int k = std::max(1, int(std::lround(view.scale)));
  auto dot = [&](int x, int y, int i, int j, uint8_t colour) {
    for (int b = 0; b < k; ++b)
      for (int a = 0; a < k; ++a) out.put(x + i * k + a, y + j * k + b, colour);
  };
  // The eyes look where the hero faces: the pupil sits on the side he turns to.
  const int look = pose.yaw < -20 ? -1 : (pose.yaw > 20 ? 1 : 0);
  for (float side : {-1.f, 1.f}) {
    int x, y;
    if (!visible(headPoint({side * 3.5f, 1.0f, 8.0f}), x, y)) continue;
    if (view.portrait) {
      out.put(x, y, ink);
      continue;
    }
    if (pose.face == Face::Dazed) {  // crossed-out eyes
      for (int i : {-1, 1})
        for (int j : {-1, 1}) dot(x, y, i, j, ink);
      dot(x, y, 0, 0, ink);
      continue;
    }
    for (int i = 0; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j) dot(x, y, i, j, white);
    int pupil = look < 0 ? 0 : (look > 0 ? 1 : (side < 0 ? 1 : 0));
    dot(x, y, pupil, 0, ink);
    dot(x, y, pupil, 1, ink);
  }
  int mx, my;
  if (view.portrait) return;
  if (visible(headPoint({0.4f, -4.8f, 8.0f}), mx, my)) {
    const uint8_t mouth = art.colour("red.1");
    if (pose.face == Face::Dazed) {
      for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) dot(mx, my, i, j, mouth);
    } else if (look == 0) {
      for (int i = -2; i <= 2; ++i) dot(mx, my, i, 0, mouth);
      dot(mx, my, -3, -1, mouth);
      dot(mx, my, 3, -1, mouth);
    } else {
      // In profile the smile starts a pixel inside the cheek and turns up towards the back.
      dot(mx, my, -look, 0, mouth);
      dot(mx, my, -2 * look, 0, mouth);
      dot(mx, my, -3 * look, -1, mouth);
    }
  }
}

IndexedImage drawPose(const ArtContext& art, const Pose& pose, View view = View()) {
  BodyRenderer body;
  ShadedSprite sprite = renderPose(pose, view, body);
  const PaletteTable& pal = art.sprites;
  std::vector<Ramp> materials(MaterialCount);
  materials[Skin] = pal.ramp("skin");
  materials[Hair] = pal.ramp("hair");
  materials[Jacket] = pal.ramp("teal");
  materials[Trousers] = pal.ramp("navy");
  materials[Boots] = pal.ramp("wood");
  materials[Gloves] = {pal.ramp("steel").first + 3, 5};
  materials[Buckle] = pal.ramp("gold");
  IndexingStyle style;
  style.outline = art.colour("ink");
  style.dither = 0.35f;
  IndexedImage out = sprite.toIndexed(materials, style);
  paintFace(out, sprite, pose, body, view, art);
  return out;
}

Pose standing() {
  Pose p;
  p.yaw = -14;
  p.leftLeg = {0, 7, 0};
  p.rightLeg = {0, 7, 0};
  p.leftArm = {6, 14, 18};
  p.rightArm = {-4, 14, 14};
  return p;
}

Pose hit() {
  Pose p;
  p.yaw = 8;
  p.headRoll = 14;
  p.bob = 1;
  p.leftLeg = {10, 22, 30};
  p.rightLeg = {-6, 16, 10};
  p.leftArm = {20, 140, 30};
  p.rightArm = {10, 125, 40};
  p.face = Face::Dazed;
  return p;
}

// Waving to the player, for the title.
Pose waving() {
  Pose p;
  p.yaw = 18;
  p.headRoll = -6;
  p.leftLeg = {-4, 9, 4};
  p.rightLeg = {6, 6, 10};
  p.leftArm = {10, 14, 24};
  p.rightArm = {-10, 158, -25};
  return p;
}

// Walking left: a stride (near leg forward), the other stride, and the passing pose between.
Pose walking(int phase) {
  Pose p;
  p.yaw = -68;
  p.lean = 6;
  if (phase == 2) {
    p.bob = 0.8f;
    p.leftLeg = {-4, 3, 10};
    p.rightLeg = {24, 3, 62};
    p.leftArm = {4, 8, 30};
    p.rightArm = {-4, 8, 30};
    return p;
  }
  float d = phase == 0 ? 1.f : -1.f;
  p.leftLeg = {d * 30, 3, d > 0 ? 8.f : 26.f};
  p.rightLeg = {-d * 30, 3, d > 0 ? 26.f : 8.f};
  p.leftArm = {-d * 34, 8, 36};
  p.rightArm = {d * 34, 8, 36};
  return p;
}

// Climbing, seen from behind: one hand reaches up while the opposite knee lifts.
Pose climbing(int phase) {
  Pose p;
  float d = phase == 0 ? 1.f : -1.f;
  p.yaw = 180 + 7 * d;
  p.face = Face::Hidden;
  Limb high{176, -6, 4, 1.35f}, low{118, 16, 70, 1.1f};
  Limb lifted{60, 8, 95}, straight{8, 6, 12};
  p.leftArm = d > 0 ? high : low;
  p.rightArm = d > 0 ? low : high;
  p.leftLeg = d > 0 ? straight : lifted;
  p.rightLeg = d > 0 ? lifted : straight;
  p.bob = phase == 0 ? 0.f : 1.f;
  return p;
}

// The collision silhouette: head, body and legs (not the arms, which reach out in some frames)
// of the standing, walking and climbing poses, both ways round, in one colour. Every frame's
// body then lies inside the shape that all frames share, and a bubble that touches only a
// flung-out hand does not count.
IndexedImage silhouette(const ArtContext& art, const std::vector<Pose>& poses, uint8_t colour) {
  IndexedImage out(kWidth, kHeight);
  for (Pose pose : poses) {
    pose.arms = false;
    pose.face = Face::Hidden;
    IndexedImage body = drawPose(art, pose);
    body.blit(body.mirrored(), 0, 0);
    for (size_t i = 0; i < body.pixels.size(); ++i)
      if (body.pixels[i] != kClear) out.pixels[i] = colour;
  }
  return out;
}

}  // namespace

std::vector<IndexedImage> drawHero(const ArtContext& art) {
  const std::vector<Pose> poses = {hit(),      standing(),  walking(0), walking(1),
                                   walking(2), climbing(0), climbing(1)};
  std::vector<IndexedImage> frames;
  for (const Pose& pose : poses) frames.push_back(drawPose(art, pose));
  frames.push_back(
      silhouette(art, std::vector<Pose>(poses.begin() + 1, poses.end()), art.colour("navy.1")));
  return frames;
}

IndexedImage drawHeroPortrait(const ArtContext& art, int width, int height) {
  // Head and shoulders: the model from chest height to the tips of the hair.
  View view;
  view.width = width;
  view.height = height;
  view.portrait = true;
  view.scale = float(height) / 28.5f;
  view.x = float(width) / 2;
  view.y = 65.f * view.scale;
  Pose pose = standing();
  pose.yaw = 0;
  return drawPose(art, pose, view);
}

IndexedImage drawHeroPoster(const ArtContext& art, float scale) {
  View view;
  view.width = int(std::ceil(kWidth * scale));
  view.height = int(std::ceil(kHeight * scale));
  view.scale = scale;
  view.x = kFootX * scale;
  view.floorY = kFootY * scale;
  return drawPose(art, waving(), view);
}

}  // namespace images
