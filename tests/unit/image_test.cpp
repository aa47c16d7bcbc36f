// Images: clipping, the three blit paths, run tables, collision masks and picture operations.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/image.h"

namespace {

constexpr uint8_t T = kTransparentIndex;

std::vector<uint8_t> pixelsOf(const Image& image) {
  return std::vector<uint8_t>(image.pixels.data, image.pixels.data + image.pixels.byteCount);
}

void setPixels(Image& image, const std::vector<uint8_t>& pixels) {
  ASSERT_EQ(pixels.size(), size_t(image.pixels.byteCount));
  std::memcpy(image.pixels.data, pixels.data(), pixels.size());
  image.scanTransparency();
}

// A sprite-like picture: an ellipse of varied indices on 253, with a one-pixel hole in the middle
// of every third row, so opaque runs start and end anywhere in a row and there are few enough
// runs for a run table.
std::unique_ptr<Image> spriteLike(int32_t w, int32_t h) {
  auto image = std::make_unique<Image>(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int64_t dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
      const bool inside = dx * dx * h * h + dy * dy * w * w < int64_t(w) * w * h * h;
      const bool hole = x == w / 2 && y % 3 == 0;
      image->pixels.set(x, y, inside && !hole ? uint8_t(1 + (x * 3 + y) % 250) : T);
    }
  image->scanTransparency();
  return image;
}

// What a transparent blit must give, pixel by pixel from the definition.
std::vector<uint8_t> expectedBlit(const Image& dest, const Image& source, int32_t x, int32_t y,
                                  bool transparent) {
  std::vector<uint8_t> out = pixelsOf(dest);
  for (int32_t r = 0; r < source.height(); ++r)
    for (int32_t c = 0; c < source.width(); ++c) {
      const int32_t dx = x + c, dy = y + r;
      if (dx < 0 || dy < 0 || dx >= dest.width() || dy >= dest.height()) continue;
      const uint8_t p = source.pixels.get(c, r);
      if (!transparent || p != T) out[size_t(dy * dest.width() + dx)] = p;
    }
  return out;
}

TEST(ImageTest, CreateCentresTheHotSpotAndBoxesTheWholeImage) {
  Image image(5, 3);
  EXPECT_EQ(image.hotX, 2);
  EXPECT_EQ(image.hotY, 1);
  EXPECT_EQ(image.boxLeft, 0);
  EXPECT_EQ(image.boxTop, 0);
  EXPECT_EQ(image.boxRight, 4);
  EXPECT_EQ(image.boxBottom, 2);
  EXPECT_FALSE(image.hasTransparency);
  EXPECT_FALSE(image.hasCollisionMasks());
  EXPECT_EQ(image.runTable, nullptr);
}

TEST(ImageTest, ClipsOnEverySide) {
  auto source = spriteLike(24, 10);
  source->buildRunTable();
  ASSERT_NE(source->runTable, nullptr);
  const int32_t w = 24, h = 10, destW = 40, destH = 20;
  const int32_t xs[] = {-w - 1, -w,        -w + 1,        -w / 2,    0,
                        7,      destW - w, destW - w + 1, destW - 1, destW};
  const int32_t ys[] = {-h - 1, -h,        -h + 1,        -h / 2,    0,
                        3,      destH - h, destH - h + 1, destH - 1, destH};
  for (int32_t x : xs)
    for (int32_t y : ys)
      for (bool transparent : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << "at " << x << ", " << y << (transparent ? " blit" : " blitOpaque"));
        Image dest(destW, destH);
        dest.fill(T);  // destination 253 bytes are overwritten like any other
        const std::vector<uint8_t> expected = expectedBlit(dest, *source, x, y, transparent);
        if (transparent)
          dest.blit(*source, x, y);
        else
          dest.blitOpaque(*source, x, y);
        ASSERT_EQ(pixelsOf(dest), expected);
      }

  // The corner case spelled out: only rows and columns 0 to 4 are touched.
  Image full(10, 10);
  full.fill(1);
  Image dest(20, 20);
  dest.fill(0);
  dest.blit(full, -5, -5);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(dest.pixels.get(x, y), x < 5 && y < 5 ? 1 : 0);
}

TEST(ImageTest, TheThreeBlitPathsDrawTheSamePicture) {
  // An opaque picture through the block copy, the pixel test and the run table.
  auto opaque = std::make_unique<Image>(37, 11);
  for (int32_t i = 0; i < opaque->pixels.byteCount; ++i) opaque->pixels.data[i] = uint8_t(i % 200);
  opaque->scanTransparency();
  ASSERT_FALSE(opaque->hasTransparency);
  // A sprite with transparency through the run table and the pixel test.
  auto sprite = spriteLike(37, 29);

  // Opaque runs of lengths on both sides of every block size the copies use, starting at
  // different columns, and short runs at the ends of rows.
  const int32_t lengths[] = {1,  2,  3,  4,  5,  7,  8,   9,   15,  16,  17, 31,
                             32, 33, 63, 64, 65, 96, 127, 128, 129, 150, 197};
  auto runs = std::make_unique<Image>(202, 23);
  runs->fill(T);
  for (int32_t r = 0; r < 23; ++r) {
    for (int32_t c = r % 3; c < r % 3 + lengths[r]; ++c) runs->pixels.set(c, r, uint8_t(c + r));
    for (int32_t c = 201 - r % 3; c < 202; ++c) runs->pixels.set(c, r, uint8_t(c - r));
  }
  runs->scanTransparency();

  for (Image* source : {opaque.get(), sprite.get(), runs.get()}) {
    std::vector<std::vector<uint8_t>> pictures;
    for (int path = 0; path < 3; ++path) {
      source->discardRunTable();
      if (path == 1) source->hasTransparency = true;  // pixel test of every pixel
      if (path == 2) {
        source->hasTransparency = true;
        source->buildRunTable();
        ASSERT_NE(source->runTable, nullptr);
      }
      const int32_t w = source->width() + 30, h = source->height() + 20;
      Image dest(w, h);
      for (int32_t i = 0; i < dest.pixels.byteCount; ++i) dest.pixels.data[i] = uint8_t(i % 251);
      Image expected(w, h);
      setPixels(expected, expectedBlit(dest, *source, 7, 3, true));
      dest.blit(*source, 7, 3);
      dest.blit(*source, 23, h - 10);  // clipped at the bottom only: still the run path
      setPixels(expected, expectedBlit(expected, *source, 23, h - 10, true));
      EXPECT_EQ(pixelsOf(dest), pixelsOf(expected)) << "path " << path;
      pictures.push_back(pixelsOf(dest));
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[1], pictures[2]);
  }
}

TEST(ImageTest, RunTableHoldsAlternatingRunsAndOnlyWhenRunsAreFew) {
  Image image(8, 4);
  setPixels(image, {T, T, 1, 2, T, 3, 3, 3,  //
                    4, 5, 6, 6, 6, 6, 6, 6,  //
                    T, T, T, T, T, T, T, T,  //
                    T, T, T, T, T, T, T, T});
  image.buildRunTable();  // 8 runs in 32 pixels: just few enough
  ASSERT_NE(image.runTable, nullptr);
  EXPECT_EQ(image.runTable->runs, (std::vector<int32_t>{2, 2, 1, 3, 0, 8, 8, 8}));

  // 12 runs in 12 pixels: no table, and blit takes the pixel path.
  Image busy(12, 1);
  setPixels(busy, {T, 1, T, 1, T, 1, T, 1, T, 1, T, 1});
  busy.buildRunTable();
  EXPECT_EQ(busy.runTable, nullptr);

  // A table made for another size is not followed outside the pixels.
  image.pixels.resize(3, 1);
  image.pixels.fill(9);
  Image dest(8, 8);
  dest.fill(0);
  dest.blit(image, 0, 0);
  EXPECT_EQ(dest.pixels.get(2, 0), 9);
}

TEST(ImageTest, CollisionMasksHoldTheOpaqueShapeShiftedEightWays) {
  Image row(9, 1);
  row.fill(1);
  row.buildCollisionMasks();
  ASSERT_TRUE(row.hasCollisionMasks());
  EXPECT_EQ(row.masks[0]->bytesPerRow(), 3);
  EXPECT_EQ(std::vector<uint8_t>(row.masks[0]->data, row.masks[0]->data + 3),
            (std::vector<uint8_t>{0xFF, 0x01, 0x00}));
  EXPECT_EQ(std::vector<uint8_t>(row.masks[1]->data, row.masks[1]->data + 3),
            (std::vector<uint8_t>{0xFF, 0x00, 0x00}));

  Image twelve(12, 12);
  twelve.buildCollisionMasks();
  EXPECT_EQ(twelve.masks[7]->bytesPerRow(), 3);
  EXPECT_EQ(twelve.masks[7]->height, 12);

  // A picture redrawn and rebuilt in place (as the harpoons' are every frame) keeps no bit of
  // its former shape.
  auto sprite = spriteLike(21, 13);
  sprite->buildCollisionMasks();
  for (const bool redrawn : {false, true}) {
    if (redrawn) {
      for (int32_t y = 0; y < 13; ++y)
        for (int32_t x = 0; x < 21; ++x)
          sprite->pixels.set(x, y, (x * 3 + y) % 4 == 0 ? 5 : T);
      sprite->buildCollisionMasks();
    }
    for (int s = 0; s < 8; ++s)
      for (int32_t y = 0; y < 13; ++y)
        for (int32_t bit = 0; bit < 8 * sprite->masks[s]->bytesPerRow(); ++bit) {
          const int32_t x = bit + s;
          const bool opaque = x < 21 && sprite->pixels.get(x, y) != T;
          const bool set = (sprite->masks[s]->get(bit / 8, y) >> (bit % 8)) & 1;
          ASSERT_EQ(set, opaque) << "mask " << s << " pixel " << x << ", " << y
                                 << (redrawn ? " after the redraw" : "");
        }
  }
}

TEST(ImageTest, QuarterTurnsAndMirror) {
  Image square(3, 3);
  setPixels(square, {1, 2, 3,  //
                     4, 5, 6,  //
                     7, 8, 9});
  square.rotateQuarterTurn();
  EXPECT_EQ(pixelsOf(square), (std::vector<uint8_t>{7, 4, 1, 8, 5, 2, 9, 6, 3}));
  auto sprite = spriteLike(16, 16);
  const std::vector<uint8_t> before = pixelsOf(*sprite);
  for (int i = 0; i < 4; ++i) sprite->rotateQuarterTurn();
  EXPECT_EQ(pixelsOf(*sprite), before);

  // Not square: what does not fit the frame is lost, the rest becomes transparent.
  Image wide(3, 2);
  setPixels(wide, {1, 2, 3,  //
                   4, 5, 6});
  wide.rotateQuarterTurn();
  EXPECT_EQ(pixelsOf(wide), (std::vector<uint8_t>{4, 1, T, 5, 2, T}));

  wide.mirrorHorizontal();
  EXPECT_EQ(pixelsOf(wide), (std::vector<uint8_t>{T, 1, 4, T, 2, 5}));
}

TEST(ImageTest, CloneCopiesEverythingDeeply) {
  auto sprite = spriteLike(20, 12);
  sprite->hotX = 3;
  sprite->boxBottom = 7;
  sprite->buildCollisionMasks();
  sprite->buildRunTable();
  std::unique_ptr<Image> copy(sprite->clone());
  const std::vector<uint8_t> mask3(copy->masks[3]->data,
                                   copy->masks[3]->data + copy->masks[3]->byteCount);
  const std::vector<int32_t> runs = copy->runTable->runs;

  sprite->fill(5);
  sprite->buildCollisionMasks();
  sprite->buildRunTable();
  EXPECT_EQ(copy->hotX, 3);
  EXPECT_EQ(copy->boxBottom, 7);
  EXPECT_TRUE(copy->hasTransparency);
  EXPECT_EQ(pixelsOf(*copy), pixelsOf(*spriteLike(20, 12)));
  EXPECT_EQ(
      std::vector<uint8_t>(copy->masks[3]->data, copy->masks[3]->data + copy->masks[3]->byteCount),
      mask3);
  ASSERT_NE(copy->runTable, nullptr);
  EXPECT_EQ(copy->runTable->runs, runs);

  Image plain(4, 4);
  std::unique_ptr<Image> plainCopy(plain.clone());
  EXPECT_FALSE(plainCopy->hasCollisionMasks());
  EXPECT_EQ(plainCopy->runTable, nullptr);
}

}  // namespace
