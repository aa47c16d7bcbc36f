// Image sets: the selection rule, loading image resources, and sharing collision masks.
#include <gtest/gtest.h>

#include <vector>

#include "../support/fake_resources.h"
#include "../support/image_bytes.h"
#include "gfx/image_set.h"

namespace {

// A side x side frame of one index, in runs of at most 255.
std::vector<uint8_t> squareFrame(uint16_t side, uint8_t index) {
  std::vector<uint8_t> tokens = {0};
  for (int left = side * side; left > 0; left -= 255)
    tokens.insert(tokens.end(), {0, index, uint8_t(left > 255 ? 255 : left)});
  return frameBytes(side, side, tokens);
}

TEST(ImageSetTest, SelectionKeepsTheLow16BitsAndFallsBackToMemberZero) {
  ImageSet empty;
  empty.select(3);
  EXPECT_EQ(empty.get(0), nullptr);
  EXPECT_EQ(empty.last(), nullptr);

  ImageSet set;
  for (int i = 0; i < 12; ++i) set.addBlank(i + 1, 1);
  EXPECT_EQ(set.currentIndex(), 11);
  const struct {
    int32_t index;
    int32_t selected;
  } cases[] = {{5, 5}, {11, 11}, {12, 0}, {65537, 1}, {-1, 0}, {65536 + 11, 11}, {-65536, 0}};
  for (const auto& c : cases) {
    set.select(c.index);
    EXPECT_EQ(set.currentIndex(), c.selected) << "select " << c.index;
    EXPECT_EQ(set.current()->width(), c.selected + 1);
  }
  EXPECT_EQ(set.get(5)->width(), 6);
  EXPECT_EQ(set.current(), set.get(5)) << "get selects";
  EXPECT_FALSE(set.current()->hasCollisionMasks()) << "addBlank builds no masks";
}

TEST(ImageSetTest, LoadMakesOneMemberPerFrameAndSelectsTheLast) {
  FakeResources resources;
  resources.add(250, resourceBytes(4, {squareFrame(80, 1), squareFrame(40, 2), squareFrame(20, 3),
                                       squareFrame(10, 4)}));
  ImageSet set;
  set.addBlank(3, 3);
  ASSERT_TRUE(set.load(uint16_t(250)));
  ASSERT_EQ(set.size(), 4);
  EXPECT_EQ(set.currentIndex(), 3);
  for (int32_t i = 0; i < 4; ++i) {
    Image* member = set.get(i);
    EXPECT_EQ(member->width(), 80 >> i);
    EXPECT_EQ(member->height(), 80 >> i);
    EXPECT_EQ(member->pixels.get(0, 0), i + 1);
    EXPECT_TRUE(member->hasCollisionMasks());
  }

  // A missing resource leaves the members alone.
  EXPECT_FALSE(set.load(uint16_t(251)));
  EXPECT_EQ(set.size(), 4);

  // More frames counted than present: the missing ones stay new 16 x 16 images, but no more of
  // them than the bytes could have held (13 bytes at least per frame).
  const std::vector<uint8_t> frame = literalFrame(6, 4, std::vector<uint8_t>(24, 9));  // 37 bytes
  resources.add(7, resourceBytes(3, {frame}));
  resources.add(9, resourceBytes(65535, {frame}));
  for (uint16_t id : {7, 9}) {
    ASSERT_TRUE(set.load(id));
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(set.get(0)->width(), 6);
    EXPECT_EQ(set.get(1)->width(), 16);
    EXPECT_EQ(set.currentIndex(), 1);
  }

  // Not even a frame count.
  resources.add(8, {0x01});
  ASSERT_TRUE(set.load(uint16_t(8)));
  EXPECT_EQ(set.size(), 0);
}

TEST(ImageSetTest, AResourceDecodesToNoMorePixelsThanItsSizeAllows) {
  // Frames of one colour in long runs make 40000 pixels each from 484 bytes: the run-length form
  // at its most compact, which used to let a few megabytes decode to hundreds of millions.
  const std::vector<uint8_t> frame = squareFrame(200, 5);
  std::vector<uint8_t> bytes;
  appendU16BE(bytes, 300);
  for (int i = 0; i < 300; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
  FakeResources resources;
  resources.add(1, bytes);
  const uint64_t budget =
      ImageSet::kPixelAllowance + ImageSet::kPixelsPerResourceByte * uint64_t(bytes.size());
  const int32_t fitting = int32_t(budget / 40000);
  ASSERT_LT(fitting, 300) << "the resource must be over its budget";

  ImageSet set;
  ASSERT_TRUE(set.load(uint16_t(1)));
  ASSERT_EQ(set.size(), 300);
  for (int32_t i = 0; i < set.size(); ++i) {
    const Image* member = set.get(i);
    const bool decoded = i < fitting;
    ASSERT_EQ(member->width(), decoded ? 200 : 16) << "member " << i;
    EXPECT_EQ(member->pixels.get(0, 0), decoded ? 5 : 0) << "member " << i;
  }
}

TEST(ImageSetTest, CopyCollisionMasksFromAOneMemberSetGivesEveryMemberItsShape) {
  ImageSet shapes;
  Image* shape = shapes.addBlank(12, 12);
  shape->fill(kTransparentIndex);
  shape->pixels.set(3, 4, 1);
  shape->buildCollisionMasks();

  ImageSet frames;
  for (uint8_t i = 0; i < 3; ++i) frames.addBlank(12, 12)->fill(i);
  for (int32_t i = 0; i < 3; ++i) frames.get(i)->buildCollisionMasks();
  frames.addBlank(20, 12)->buildCollisionMasks();  // masks of another size are kept

  frames.copyCollisionMasks(shapes);
  for (int32_t i = 0; i < 3; ++i)
    for (int s = 0; s < 8; ++s) {
      const CollisionMask& mine = *frames.get(i)->masks[s];
      const CollisionMask& theirs = *shape->masks[s];
      EXPECT_EQ(std::vector<uint8_t>(mine.data, mine.data + mine.byteCount),
                std::vector<uint8_t>(theirs.data, theirs.data + theirs.byteCount));
    }
  EXPECT_EQ(frames.get(3)->masks[0]->get(0, 0), 0xFF);
}

}  // namespace
