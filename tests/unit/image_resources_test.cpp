// The built image resources and palette bitmaps, read the way the game reads them: frame counts
// and sizes, frames that end exactly where the resource ends, and the palette rules the art
// relies on (transparency, shared pointer colours, readable text).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/image.h"
#include "gfx/image_set.h"
#include "gfx/palette.h"
#include "gfx/resource_reader.h"
#include "sys/null/null_resources.h"

namespace {

struct Size {
  int width, height;
};

// Ties a resource id to the size of each of its frames, in stored order; the vector's length
// doubles as the expected frame count.
struct Expected {
  uint16_t id;
  std::vector<Size> frames;
};

std::vector<Size> times(int n, Size s) {
  return std::vector<Size>(size_t(n), s);
}

// Resource 247 mixes sizes: ten 15 x 15 frames, then one of 13 x 17 and one of 42 x 15, so 12 in
// all. Order matters, since frames are compared by position.
std::vector<Expected> expectedResources() {
  std::vector<Size> digits = times(10, {15, 15});
  digits.push_back({13, 17});
  digits.push_back({42, 15});
  return {{247, digits},
          {248, times(1, {12, 12})},
          {249, times(8, {81, 73})},
          {250, {{80, 80}, {40, 40}, {20, 20}, {10, 10}}},
          {253, times(6, {12, 12})},
          {254, times(4, {12, 12})},
          {255, times(1, {423, 319})},
          {256, times(1, {36, 12})},
          {257, times(5, {30, 23})},
          {258, times(2, {423, 319})},
          {259, times(2, {28, 21})},
          {260, times(1, {423, 319})},
          {261, times(1, {752, 14})}};
}

class ImageResources : public ::testing::Test {
 protected:
  void SetUp() override { sys::setResourceDir(PLIMO_ASSET_DIR); }
};

TEST_F(ImageResources, EveryFrameDecodesWithItsSizeAndTheLastEndsTheResource) {
  for (const Expected& e : expectedResources()) {
    SCOPED_TRACE(e.id);
    ResourceReader reader;
    ASSERT_TRUE(reader.open(e.id));
    // Reading the count also moves the reader to the first frame, so this must come before any
    // decode.
    ASSERT_EQ(reader.readU16BE(), e.frames.size());
    for (const Size& size : e.frames) {
      Image image;
      // All frames share one reader, so each decode starts where the previous one stopped. A
      // failure ends the test, as later frames would be read from the wrong place.
      ASSERT_TRUE(image.decode(reader));
      EXPECT_EQ(image.width(), size.width);
      EXPECT_EQ(image.height(), size.height);
    }
    // At the end the position rests on the last byte, not one past it, hence size minus 1.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.position(), uint32_t(reader.size() - 1));

    // Loading the whole resource keeps within its pixel budget: every frame decodes.
    ImageSet set;
    ASSERT_TRUE(set.load(e.id));
    ASSERT_EQ(set.size(), int(e.frames.size()));
    // A frame left undecoded stays a 16 x 16 member while load still succeeds, so the sizes are
    // compared as well as the count.
    for (int32_t i = 0; i < set.size(); ++i) {
      EXPECT_EQ(set.get(i)->width(), e.frames[size_t(i)].width) << "member " << i;
      EXPECT_EQ(set.get(i)->height(), e.frames[size_t(i)].height) << "member " << i;
    }
  }
}

// Undoes the sRGB curve per channel, then weights the channels by how bright the eye sees them.
// The weights sum to 1, so black gives 0 and white gives 1.
double relativeLuminance(const sys::PaletteColour& c) {
  auto channel = [](uint8_t v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

// Symmetric in its arguments: the lighter colour goes on top. It runs from 1 for equal luminance
// to 1.05 / 0.05 = 21 for black on white.
double contrast(const sys::PaletteColour& a, const sys::PaletteColour& b) {
  double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ImageResources, BackdropsAreOpaqueAndTheTextColoursStandOutWhereTextIsDrawn) {
  struct TextArea {
    uint16_t backdrop;
    int frame;
    uint16_t palette;
    uint8_t colour;
    int left, top, right, bottom;  // exclusive right and bottom
  };
  const TextArea areas[] = {
      {260, 0, 140, 0, 10, 4, 418, 18},       // title prompt
      {258, 0, 141, 10, 70, 70, 340, 174},    // gamer head, body and footer
      {258, 0, 141, 10, 105, 150, 340, 164},  // gamer game-over footer
      {258, 1, 141, 251, 76, 30, 400, 188},   // business head and body
      {258, 1, 141, 10, 160, 230, 390, 244},  // business footer
  };
  for (const TextArea& a : areas) {
    // Folds backdrop and frame into one number: 258 with frame 1 traces as 2581.
    SCOPED_TRACE(a.backdrop * 10 + a.frame);
    ImageSet set;
    ASSERT_TRUE(set.load(a.backdrop));
    const Image& picture = *set.get(a.frame);
    EXPECT_FALSE(picture.hasTransparency);
    Palette palette;
    palette.loadFromBitmap(a.palette);
    int weak = 0, total = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x, ++total)
        if (contrast(palette.colours()[a.colour], palette.colours()[picture.pixels.get(x, y)]) <
            3.0)
          ++weak;
    // Allows up to 2% weak pixels, rounded down: the title prompt covers 408 x 14 = 5712 pixels,
    // so 114 may fall below a ratio of 3.
    EXPECT_LE(weak, total / 50) << "pixels where the text would be hard to read";
  }
  ImageSet play;
  ASSERT_TRUE(play.load(255));
  EXPECT_FALSE(play.get(0)->hasTransparency);
}

TEST_F(ImageResources, PointerColoursAgreeInTheTitleAndInterludePalettes) {
  ImageSet pointers;
  ASSERT_TRUE(pointers.load(259));
  Palette title, interlude;
  title.loadFromBitmap(140);
  interlude.loadFromBitmap(141);
  for (int i = 0; i < pointers.size(); ++i) {
    const Image& p = *pointers.get(i);
    for (int32_t k = 0; k < p.pixels.byteCount; ++k) {
      uint8_t v = p.pixels.data[k];
      // Transparent pixels are not drawn by a blit, so their palette entries may differ.
      if (v == kTransparentIndex) continue;
      const sys::PaletteColour &a = title.colours()[v], &b = interlude.colours()[v];
      // Stops at the first mismatch and prints the index as a number; a bare uint8_t would print
      // as a character.
      ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << int(v);
    }
  }
}

}  // namespace
