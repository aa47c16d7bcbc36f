// The asset tools' image encoder: what it writes must come back pixel for pixel through the
// game's own decoder, with the escape rule and the run limits of the format.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gfx/image.h"
#include "gfx/resource_reader.h"
#include "images/image_encoder.h"
#include "sys/resources.h"

namespace {

// Serves encoded resources from memory under numeric ids.
class MemoryResources : public sys::Resources {
 public:
  MemoryResources() { sys::install<sys::Resources>(this); }
  ~MemoryResources() override { sys::install<sys::Resources>(nullptr); }
  bool find(sys::ResourceType, const char* name, const uint8_t*& data, uint32_t& size) override {
    auto found = blocks.find(sys::resourceIdOf(name));
    if (found == blocks.end() || found->second.empty()) return false;
    data = found->second.data();
    size = uint32_t(found->second.size());
    return true;
  }
  bool readLooseFile(sys::ResourceType, const char*, std::vector<uint8_t>&) override {
    return false;
  }
  std::map<uint16_t, std::vector<uint8_t>> blocks;
};

images::IndexedImage frame(int w, int h, std::vector<uint8_t> pixels) {
  images::IndexedImage f(w, h);
  f.pixels = std::move(pixels);
  return f;
}

// Pixels after the size fields: escape byte and tokens.
std::vector<uint8_t> tokensOf(const std::vector<uint8_t>& encodedFrame) {
  return std::vector<uint8_t>(encodedFrame.begin() + 12, encodedFrame.end());
}

TEST(ImageEncoder, EscapeIsTheSmallestUnusedValueAndRunsStartAtFour) {
  // 0 and 1 occur, so the escape is 2; three equal pixels stay literal, four become a run, and
  // the run of 10 in a 4-pixel-wide frame crosses two row ends.
  auto f = frame(4, 5, {0, 0, 0, 1, 7, 7, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 0});
  EXPECT_EQ(images::chooseEscape(f), 2);
  EXPECT_EQ(tokensOf(images::encodeFrame(f)),
            (std::vector<uint8_t>{2, 0, 0, 0, 1, 2, 7, 4, 2, 9, 10, 1, 0}));
}

TEST(ImageEncoder, LongRunsAreSplitAt255AndEscapeValuedPixelsBecomeRuns) {
  EXPECT_EQ(tokensOf(images::encodeFrame(images::IndexedImage(30, 20, 5))),
            (std::vector<uint8_t>{0, 0, 5, 255, 0, 5, 255, 0, 5, 90}));
  // Every value occurs; 3 is the rarest (once), so it is the escape and its pixel is a run.
  std::vector<uint8_t> all;
  for (int v = 0; v < 256; ++v) all.insert(all.end(), v == 3 ? 1 : 2, uint8_t(v));
  auto f = frame(int(all.size()), 1, all);
  EXPECT_EQ(images::chooseEscape(f), 3);
  std::vector<uint8_t> tokens = tokensOf(images::encodeFrame(f));
  EXPECT_EQ(tokens[0], 3);
  EXPECT_EQ(std::vector<uint8_t>(tokens.begin() + 1, tokens.begin() + 11),
            (std::vector<uint8_t>{0, 0, 1, 1, 2, 2, 3, 3, 1, 4}));
}

TEST(ImageEncoder, FramesComeBackThroughTheGamesDecoder) {
  std::vector<images::IndexedImage> frames;
  frames.push_back(frame(4, 5, {0, 0, 0, 1, 7, 7, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 0}));
  frames.push_back(images::IndexedImage(30, 20, 253));
  std::vector<uint8_t> all;  // every value, and runs longer than 255
  for (int v = 0; v < 256; ++v) all.push_back(uint8_t(v));
  all.insert(all.end(), 600, 0);
  all.insert(all.end(), 300, 17);
  frames.push_back(frame(int(all.size()) / 4, 4, all));
  std::vector<uint8_t> mixed;  // short repeats, runs across rows and stray values
  for (int i = 0; i < 37 * 23; ++i) mixed.push_back(uint8_t((i / 5) % 7 == 3 ? i * 31 : i / 9));
  frames.push_back(frame(37, 23, mixed));

  MemoryResources resources;
  resources.blocks[900] = images::encodeResource(frames);
  ResourceReader reader;
  ASSERT_TRUE(reader.open(uint16_t(900)));
  ASSERT_EQ(reader.readU16BE(), frames.size());
  for (const images::IndexedImage& expected : frames) {
    Image decoded;
    ASSERT_TRUE(decoded.decode(reader));
    ASSERT_EQ(decoded.width(), expected.width);
    ASSERT_EQ(decoded.height(), expected.height);
    EXPECT_EQ(
        std::vector<uint8_t>(decoded.pixels.data, decoded.pixels.data + decoded.pixels.byteCount),
        expected.pixels);
  }
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.position(), uint32_t(reader.size() - 1));
}

}  // namespace
