// Scene objects: ageing, integer positions, bounds, the box and pixel-exact tests, drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/held.h"
#include "../support/test_images.h"
#include "engine/picture_object.h"
#include "engine/sprite.h"

namespace {

// The shown age() counts up first and then expires the object once the age exceeds the lifetime,
// so an object lives one frame longer than its number. With lifetime 2, ages 1 and 2 pass and the
// third call gives 3 > 2.
TEST(SceneObjectTest, AgeingExpiresAfterTheLifetimeAndNeverForUnlimited) {
  struct Case {
    uint32_t lifetime;
    uint32_t startAge;
    int ages;
    bool expired;
    uint32_t age;
  };
  // The last row starts two below the unlimited lifetime 0xFFFFFFFF. The first call gives
  // 0xFFFFFFFE and the next two are held there, so the age neither wraps to 0 nor exceeds the
  // lifetime.
  const Case cases[] = {
      {0, 0, 1, true, 1},
      {2, 0, 2, false, 2},
      {2, 0, 3, true, 3},
      {0xFFFFFFFFu, 0xFFFFFFFDu, 3, false, 0xFFFFFFFEu},
  };
  ObjectList owner;
  for (const Case& c : cases) {
    auto* object = held<SceneObject>(owner);
    object->lifetimeFrames = c.lifetime;
    object->ageFrames = c.startAge;
    for (int i = 0; i < c.ages; ++i) object->age();
    EXPECT_EQ(object->expired, c.expired) << "lifetime " << c.lifetime;
    EXPECT_EQ(object->ageFrames, c.age) << "lifetime " << c.lifetime;
  }
}

TEST(SceneObjectTest, PixelPositionsTruncateTowardZeroAndStayDefinedOffTheField) {
  struct Case {
    float x, y, z;
    int32_t px, py, pz;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The second row separates truncation from rounding down: -1.7 must give -1 and -0.2 must give
  // 0. The third expects values too large for an int32_t to end at its limits and a NaN to give 0.
  const Case cases[] = {
      {-0.5f, 10.9f, 100.0f, 0, 10, 100},
      {-1.7f, -0.2f, -3.9f, -1, 0, -3},
      {1e10f, nan, -1e10f, INT32_MAX, 0, INT32_MIN},
  };
  ObjectList owner;
  auto* object = held<SceneObject>(owner);
  for (const Case& c : cases) {
    object->setPosition(c.x, c.y, c.z);
    EXPECT_EQ(object->pixelX, c.px);
    EXPECT_EQ(object->pixelY, c.py);
    EXPECT_EQ(object->pixelZ, c.pz);
  }
  // Both kinds of move add to the float position, and the pixels follow from the sum: x is 2.5 +
  // 1.0 = 3.5, giving 3, and y is -1.5, giving -1.
  object->setPosition(0, 0, 0);
  object->moveByXY(2.5f, -1.5f);
  object->moveBy(Vec3{1.0f, 0.0f, 7.0f});
  EXPECT_EQ(object->pixelX, 3);
  EXPECT_EQ(object->pixelY, -1);
  EXPECT_EQ(object->pixelZ, 7);
}

// onCollision sets one bit per kind in the object it is called on, here bit 6, and animate clears
// them all. A kind of -1 has to be answered with false instead of being turned into a bit.
TEST(SceneObjectTest, CollisionRecordLastsUntilTheNextAnimate) {
  ObjectList owner;
  auto* object = held<SceneObject>(owner);
  auto* other = held<SceneObject>(owner);
  other->kind = 6;
  object->onCollision(*other);
  EXPECT_TRUE(object->hasHitKind(6));
  EXPECT_FALSE(object->hasHitKind(5));
  EXPECT_FALSE(object->hasHitKind(-1));
  object->animate();
  EXPECT_FALSE(object->hasHitKind(6));
}

// A 16 pixel image has its hot spot at 8, so at 100 it covers 92 to 107, with right and bottom
// naming the last covered pixel. Moving only marks the bounds dirty; the rectangles are stale
// until updateBounds runs.
TEST(ImageObjectTest, BoundsFollowTheHotSpotAndThePosition) {
  auto image = solidImage(16, 16);
  ObjectList owner;
  auto* object = held<ImageObject>(owner, image.get());
  object->updateBounds();  // the default position is (100, 100)
  EXPECT_EQ(object->box.left, 92);
  EXPECT_EQ(object->box.right, 107);
  EXPECT_EQ(object->imageRect.top, 92);
  EXPECT_EQ(object->imageRect.bottom, 107);
  object->moveByXY(-100.0f, 0.0f);
  EXPECT_TRUE(object->boundsDirty);
  object->updateBounds();
  EXPECT_EQ(object->box.left, -8);
  EXPECT_EQ(object->imageRect.right, 7);
}

// Sprite a covers 92 to 107 on both axes. At 115 b begins at 107 and shares that column, while at
// 116 it begins at 108 and misses. No updateBounds is called here, so overlaps must work from the
// positions just set.
TEST(ImageObjectTest, BoxesOverlapWithInclusiveEdges) {
  auto image = solidImage(16, 16);
  ObjectList owner;
  auto* a = held<Sprite>(owner, image.get());
  auto* b = held<Sprite>(owner, image.get());
  const struct {
    float bx, by;
    bool overlap;
  } cases[] = {{115, 100, true}, {116, 100, false}, {85, 85, true},
               {84, 100, false}, {100, 116, false}, {100, 115, true}};
  for (const auto& c : cases) {
    b->setXY(c.bx, c.by);
    EXPECT_EQ(a->overlaps(*b), c.overlap) << c.bx << "," << c.by;
    EXPECT_EQ(b->overlaps(*a), c.overlap) << c.bx << "," << c.by;
  }
}

// Whether two shapes drawn at the given top-left corners share an opaque screen pixel.
bool opaquePixelsMeet(const Image& a, int32_t ax, int32_t ay, const Image& b, int32_t bx,
                      int32_t by) {
  // This is the slow reference answer, taken from the pixels themselves and not from the masks
  // that the tested code uses.
  for (int32_t y = 0; y < a.height(); ++y)
    for (int32_t x = 0; x < a.width(); ++x) {
      // Column x of a is screen column ax + x, and taking away bx turns it into a column of b.
      // With ax 50, x 3 and bx 48 that is column 5. The result may lie outside b, so contains has
      // to be asked before get.
      const int32_t u = ax + x - bx;
      const int32_t v = ay + y - by;
      if (a.pixels.get(x, y) != kTransparentIndex && b.pixels.contains(u, v) &&
          b.pixels.get(u, v) != kTransparentIndex)
        return true;
    }
  return false;
}

// The pixel test applies only if both sprites have it switched on, so both sides of a pair are
// built here.
Sprite* pixelTested(ObjectList& owner, Image* image) {
  auto* sprite = held<Sprite>(owner, image);
  sprite->setPixelCollision(true);
  return sprite;
}

TEST(ImageObjectTest, PixelTestAgreesWithTheOpaquePixelsAtEveryOffset) {
  // Odd sizes and a hollow shape put the meeting points on every bit of the mask bytes.
  auto ring = imageFromRows({
      "....#####....",
      "..##.....##..",
      ".#.........#.",
      "#...........#",
      "#...........#",
      ".#.........#.",
      "..##.....##..",
      "....#####....",
  });
  auto cross = imageFromRows({
      "...#.....",
      "...#.....",
      "#######..",
      "...#.....",
      "...#....#",
  });
  ObjectList owner;
  Sprite* a = pixelTested(owner, ring.get());
  Sprite* b = pixelTested(owner, cross.get());
  a->setXY(50, 50);
  // An offset at which the boxes meet but no opaque pixels do.
  float apartX = 0;
  float apartY = 0;
  bool foundApart = false;
  // The offsets reach past half the summed sizes, 11 columns and 6.5 rows, so the sweep also
  // covers boxes that are fully apart.
  for (int32_t dy = -9; dy <= 9; ++dy)
    for (int32_t dx = -14; dx <= 14; ++dx) {
      b->setXY(50.0f + float(dx), 50.0f + float(dy));
      // The reference reads imageRect directly, so the bounds must be brought up to date after
      // setXY before the corners are used.
      a->updateBounds();
      b->updateBounds();
      const bool expected = opaquePixelsMeet(*ring, a->imageRect.left, a->imageRect.top, *cross,
                                             b->imageRect.left, b->imageRect.top);
      ASSERT_EQ(a->overlaps(*b), expected) << dx << "," << dy;
      ASSERT_EQ(b->overlaps(*a), expected) << dx << "," << dy;
      // Edges are inclusive, so boxes are apart only if one starts strictly after the other ends.
      const bool boxesMeet = !(b->box.left > a->box.right || b->box.right < a->box.left ||
                               b->box.top > a->box.bottom || b->box.bottom < a->box.top);
      // The first such offset is kept because only there do the box answer and the pixel answer
      // differ, which the checks after the loop depend on.
      if (boxesMeet && !expected && !foundApart) {
        foundApart = true;
        apartX = 50.0f + float(dx);
        apartY = 50.0f + float(dy);
      }
    }
  ASSERT_TRUE(foundApart);

  // Either side without the pixel test, or an image without masks, leaves it to the boxes.
  b->setXY(apartX, apartY);
  EXPECT_FALSE(a->overlaps(*b));
  b->setPixelCollision(false);
  EXPECT_TRUE(a->overlaps(*b));
  b->setPixelCollision(true);
  // The blank image has the cross's 9 by 5 size, so the box stays where it was. It has no opaque
  // pixel at all, and a true answer can therefore come only from the boxes.
  Image blank(9, 5);
  blank.fill(kTransparentIndex);
  b->setImage(&blank);
  EXPECT_TRUE(a->overlaps(*b));
}

TEST(ImageObjectTest, MasksTooSmallForTheImageAreNotReadPastTheirEnd) {
  auto big = solidImage(24, 24);
  auto small = solidImage(8, 8);
  big->masks[0] = std::move(small->masks[0]);  // masks that were copied from another shape
  ObjectList owner;
  Sprite* a = pixelTested(owner, big.get());
  Sprite* b = pixelTested(owner, big.get());
  // Sprite a covers 88 to 111 and b covers 96 to 119. The shared area starts at column 8 of a,
  // just past the 8 columns that the swapped mask describes.
  b->setXY(108, 108);
  EXPECT_TRUE(a->overlaps(*b));  // the boxes decide
}

TEST(ImageObjectTest, DrawingPlacesImagesByHotSpotOrTopLeftCorner) {
  auto image = solidImage(4, 2, 9);
  Image screen(40, 40);
  ObjectList owner;
  auto* centred = held<ImageObject>(owner, image.get());
  auto* picture = held<PictureObject>(owner, image.get());
  // A new object draws to the shared screen of the services, so both are pointed at the local
  // image that the test inspects.
  centred->target = picture->target = &screen;
  centred->setXY(20, 20);
  picture->setXY(10, 30);

  // A known background of 0 lets colour 9 mark what was drawn. The 4 by 2 image has its hot spot
  // at (2, 1), so at (20, 20) it fills columns 18 to 21 and rows 19 to 20.
  screen.fill(0);
  centred->draw();
  EXPECT_EQ(screen.pixels.get(18, 19), 9);
  EXPECT_EQ(screen.pixels.get(21, 20), 9);
  EXPECT_EQ(screen.pixels.get(22, 20), 0);
  EXPECT_EQ(screen.pixels.get(17, 19), 0);
  centred->visible = false;
  screen.fill(0);
  centred->draw();
  EXPECT_EQ(screen.pixels.get(18, 19), 0);

  // The picture takes its position as the top-left corner, so at (10, 30) it fills columns 10 to
  // 13 and rows 30 to 31.
  picture->draw();
  EXPECT_EQ(screen.pixels.get(10, 30), 9);
  EXPECT_EQ(screen.pixels.get(13, 31), 9);
  EXPECT_EQ(screen.pixels.get(9, 30), 0);
  picture->setFrame(3);  // built from one image: nothing to switch to
  EXPECT_EQ(picture->image, image.get());
}

}  // namespace
