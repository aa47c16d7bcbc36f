// Decoding frames of the run-length image format, including damaged frames: whatever the bytes,
// a frame either decodes or leaves the image as it was, and nothing outside the data is read.
#include <gtest/gtest.h>

#include <vector>

#include "../support/fake_resources.h"
#include "../support/image_bytes.h"
#include "gfx/image.h"
#include "gfx/resource_reader.h"

namespace {

// Copies exactly byteCount bytes, so comparing the result with an expected vector checks the
// number of pixels as well as their values.
std::vector<uint8_t> pixelsOf(const Image& image) {
  return std::vector<uint8_t>(image.pixels.data, image.pixels.data + image.pixels.byteCount);
}

class ImageDecodeTest : public ::testing::Test {
 protected:
  // Opens bytes as a resource of their own, positioned where a frame starts.
  void readerOver(const std::vector<uint8_t>& bytes) {
    // Ids start at 1 and each call takes a new one, so a test that loops over cases never adds two
    // byte strings under one id.
    resources.add(++lastId, bytes);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(reader.open(lastId));
  }
  FakeResources resources;
  ResourceReader reader;
  uint16_t lastId = 0;
};

TEST_F(ImageDecodeTest, DecodesLiteralsAndRuns) {
  struct Case {
    const char* what;
    uint16_t width, height;
    std::vector<uint8_t> tokens;  // escape byte first
    std::vector<uint8_t> pixels;
  };
  // After the leading escape byte, a token is either a literal pixel or the escape followed by
  // value and count. In the first case 0 is the escape: 0, 5, 3 gives three 5s and 7 stands for
  // itself. In the last, a count of 200 fills just the 3 pixels left of 4.
  const Case cases[] = {
      {"run then literal", 2, 2, {0x00, 0x00, 0x05, 0x03, 0x07}, {5, 5, 5, 7}},
      {"run across rows", 4, 3, {0x00, 0x00, 9, 10, 1, 2}, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 2}},
      {"count 0 makes nothing", 2, 1, {0x00, 0x00, 4, 0, 6, 7}, {6, 7}},
      {"the escape value as a run", 3, 1, {0x07, 0x07, 0x07, 2, 1}, {7, 7, 1}},
      {"run cut at the last pixel", 2, 2, {0xFF, 1, 0xFF, 3, 200}, {1, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = frameBytes(c.width, c.height, c.tokens);
    bytes.push_back(0xEE);  // whatever follows the frame is not consumed
    readerOver(bytes);
    Image image;
    ASSERT_TRUE(image.decode(reader));
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(pixelsOf(image), c.pixels);
    // 12 bytes come before the tokens, so the first case ends at 12 + 5 = 17, short of the 0xEE.
    EXPECT_EQ(reader.position(), 12u + c.tokens.size());
    // The halves round down and the box edges are inclusive: 4 by 3 gives hot spot 2, 1 and box
    // corner 3, 2.
    EXPECT_EQ(image.hotX, c.width / 2);
    EXPECT_EQ(image.hotY, c.height / 2);
    EXPECT_EQ(image.boxRight, c.width - 1);
    EXPECT_EQ(image.boxBottom, c.height - 1);
  }
}

TEST_F(ImageDecodeTest, FramesFollowOneAnotherAndAnEmptyFrameConsumesOnlyItsEscape) {
  std::vector<uint8_t> bytes = frameBytes(0, 0, {0x42});
  const std::vector<uint8_t> second = literalFrame(1, 2, {253, 9});
  bytes.insert(bytes.end(), second.begin(), second.end());
  readerOver(bytes);

  Image empty;
  ASSERT_TRUE(empty.decode(reader));
  EXPECT_EQ(empty.width(), 0);
  // 12 bytes and the escape 0x42: the second frame starts at byte 13.
  EXPECT_EQ(reader.position(), 13u);
  Image image;
  ASSERT_TRUE(image.decode(reader));
  EXPECT_EQ(pixelsOf(image), (std::vector<uint8_t>{253, 9}));
  EXPECT_TRUE(image.hasTransparency);
  EXPECT_TRUE(reader.atEnd());
}

TEST_F(ImageDecodeTest, AMissingTagLeavesImageAndReaderAlone) {
  std::vector<uint8_t> bytes = literalFrame(1, 1, {3});
  bytes[3] = '\\';
  readerOver(bytes);
  Image image;
  // A new Image is 16 by 16; filling its 256 pixels with 77 makes even a partial write visible.
  image.fill(77);
  EXPECT_FALSE(image.decode(reader));
  EXPECT_EQ(reader.position(), 0u);
  EXPECT_EQ(image.width(), 16);
  EXPECT_EQ(pixelsOf(image), std::vector<uint8_t>(256, 77));
}

TEST_F(ImageDecodeTest, DamagedFramesFailAndSendTheReaderToTheEnd) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> heightCutOff = frameBytes(4, 4, {});
  // One byte short of the 12 that come before the tokens.
  heightCutOff.resize(11);
  const Case cases[] = {
      {"size fields cut off", heightCutOff},
      {"no escape byte", frameBytes(1, 1, {})},
      {"tokens end early", frameBytes(3, 3, {0, 1, 2, 3})},
      {"run token without its count", frameBytes(4, 1, {0, 1, 0, 5})},
      {"run token without value and count", frameBytes(4, 1, {0, 1, 0})},
      {"runs end early", frameBytes(100, 10, {0, 0, 1, 255, 0, 2, 255})},
      {"huge size", frameBytes(65535, 65535, {0, 0, 1, 255})},
      {"size above the limit with data enough for it",
       [] {
         std::vector<uint8_t> tokens = {0};
         // 66000 runs of 255 make 16,830,000 pixels, more than the 16,785,409 of 4097 by 4097, so
         // running out of data cannot be the reason for the refusal.
         for (int i = 0; i < 66000; ++i) tokens.insert(tokens.end(), {0, 1, 255});
         return frameBytes(4097, 4097, tokens);
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readerOver(c.bytes);
    Image image;
    image.fill(77);
    EXPECT_FALSE(image.decode(reader));
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(image.height(), 16);
    EXPECT_EQ(pixelsOf(image), std::vector<uint8_t>(256, 77));
    // Unlike a missing tag, which leaves the position at 0, damage after the tag gives up the rest
    // of the data.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(image.decode(reader)) << "a later frame fails at its tag";
  }
}

}  // namespace
