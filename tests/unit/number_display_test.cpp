// Number displays: the digits drawn for a value and where each one lands for every alignment.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/app_state.h"
#include "engine/number_display.h"
#include "gfx/image_set.h"

namespace {

using Placed = std::vector<std::pair<int32_t, int32_t>>;  // (left x, digit)

class NumberDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appState() = AppState();
    for (int32_t d = 0; d < 10; ++d) digits.addBlank(15, 15)->fill(uint8_t(d + 1));
    target.fill(0);
  }

  // Reads back the digits on row 15 of the target: a digit starts where its colour begins or
  // where a digit of the same colour has run its 15 pixels.
  Placed drawn() const {
    Placed found;
    int32_t start = -100;
    for (int32_t x = 0; x < target.width(); ++x) {
      const int32_t colour = target.pixels.get(x, 15);
      if (colour == 0) continue;
      if (x == 0 || target.pixels.get(x - 1, 15) != colour || x - start == 15) {
        start = x;
        found.emplace_back(x, colour - 1);
      }
    }
    return found;
  }

  ImageSet digits;
  Image target{480, 40};
};

TEST_F(NumberDisplayTest, PlacesDigitsForEachAlignmentPaddingAndSpacing) {
  const struct {
    int32_t value, minDigits, spacing, alignment, x;
    const char* text;  // the digits expected, the first one at left, one cell apart
    int32_t left;
  } cases[] = {
      {7, 2, 1, AlignEnd, 400, "07", 368},
      {123, 0, 1, AlignCentre, 400, "123", 376},
      {10, 0, 1, AlignEnd, 73, "10", 41},
      {-5, 0, 1, AlignStart, 10, "0", 10},
      {-5, 2, 1, AlignStart, 10, "00", 10},
      {42, 0, 0, 7, 10, "42", 10},                // an unknown alignment starts at the position
      {1, 30, 1, AlignStart, 0, "000000001", 0},  // padding stops at nine digits
  };
  for (const auto& c : cases) {
    target.fill(0);
    NumberDisplay display(&digits);
    display.target = &target;
    display.set(c.value);
    display.minDigits = c.minDigits;
    display.spacing = c.spacing;
    display.alignment = c.alignment;
    display.setXY(float(c.x), 15);
    display.draw();
    Placed expected;
    for (int32_t i = 0; c.text[i]; ++i)
      expected.emplace_back(c.left + i * (15 + c.spacing), c.text[i] - '0');
    EXPECT_EQ(drawn(), expected) << "value " << c.value << " alignment " << c.alignment;
  }
  EXPECT_FALSE(appState().tamperFlag);
}

}  // namespace
