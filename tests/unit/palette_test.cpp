// Palettes: the default ramp, gradients at the edges of the table, and palette bitmaps.
#include <gtest/gtest.h>

#include <array>

#include "../support/fake_resources.h"
#include "gfx/palette.h"
#include "images/palette_bitmap.h"

namespace {

// Reads single entries of a palette as plain red, green, blue triples and compares them with
// values worked out by hand. The tests start from a fresh palette with its default ramp, change
// part or all of it, and look at entries on both sides of each edge. Entries that a call must
// leave alone are checked too, so a write in the wrong place shows up.
struct Colour {
  int red, green, blue;
  bool operator==(const Colour& o) const {
    return red == o.red && green == o.green && blue == o.blue;
  }
};

Colour at(const Palette& palette, int i) {
  const sys::PaletteColour& c = palette.colours()[i];
  return {c.red, c.green, c.blue};
}

TEST(PaletteTest, DefaultRampRunsFromWhiteToNearlyBlack) {
  Palette palette;
  EXPECT_EQ(palette.entries.version, 0x300);
  EXPECT_EQ(palette.entries.count, 256);
  EXPECT_EQ(at(palette, 0), (Colour{255, 255, 255}));
  EXPECT_EQ(at(palette, 235), (Colour{2, 2, 2}));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(palette.colours()[i].flags, kPaletteNoCollapse);
  EXPECT_NE(palette.handle(), nullptr);
}

TEST(PaletteTest, GradientsStayInsideTheTable) {
  Palette palette;
  const sys::PaletteHandle first = palette.handle();
  // Ten steps from entry 250 would end at 259, so just six fit. Entry 255 is step 5: 5 * 10, 5 * 5
  // and 5 * 25 give 50, 25, 125.
  palette.setGradient(250, 10, 0, 0, 0, 100, 50, 250);  // steps of 10, 5, 25
  EXPECT_EQ(at(palette, 250), (Colour{0, 0, 0}));
  EXPECT_EQ(at(palette, 255), (Colour{50, 25, 125}));
  EXPECT_NE(palette.handle(), first) << "realised again";

  // Entries before the table are dropped; those inside keep their place in the run.
  palette.setGradient(-4, -8, 0, 0, 0, 80, 80, 80);
  // The count of -8 works as 8 steps of 10 over entries -4 to 3. Entry 0 is therefore step 4,
  // which is 40, and entry 3 is step 7.
  EXPECT_EQ(at(palette, 0), (Colour{40, 40, 40}));
  EXPECT_EQ(at(palette, 3), (Colour{70, 70, 70}));
  EXPECT_EQ(at(palette, 4), (Colour{251, 251, 251})) << "still the default ramp";

  // A count beyond the table makes 256 steps; extreme arguments write nothing outside it.
  palette.setGradient(0, 1000, 0, 0, 0, 0, 0, 0);
  palette.setGradient(INT32_MAX, INT32_MIN, 1, 2, 3, 4, 5, 6);
  palette.setGradient(INT32_MIN, INT32_MAX, 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(at(palette, 100), (Colour{0, 0, 0}));
}

TEST(PaletteTest, LoadsTheColourTableOfAPaletteBitmap) {
  FakeResources resources;
  std::array<images::Rgb, 256> colours;
  for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  resources.add(sys::ResourceType::Bitmap, 140, images::paletteBitmap(colours));
  std::vector<uint8_t> damaged = images::paletteBitmap(colours);
  damaged.resize(14 + 40 + 100);  // the colour table is cut short
  resources.add(sys::ResourceType::Bitmap, 141, damaged);

  Palette palette;
  palette.loadFromBitmap(uint16_t(141));
  EXPECT_EQ(at(palette, 0), (Colour{255, 255, 255})) << "an unreadable bitmap changes nothing";
  palette.loadFromBitmap(uint16_t(139));
  EXPECT_EQ(at(palette, 235), (Colour{2, 2, 2}));

  palette.loadFromBitmap(uint16_t(140));
  for (int i = 0; i < 256; ++i) {
    // Each channel follows its own formula, so swapped channels fail: entry 40 is 40, 215 and 280
    // % 256 = 24.
    EXPECT_EQ(at(palette, i), (Colour{i, 255 - i, (i * 7) % 256}));
    EXPECT_EQ(palette.colours()[i].flags, kPaletteNoCollapse);
  }
}

}  // namespace
