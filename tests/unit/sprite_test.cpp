// Sprites: the frame loop with its delay, switching loops, blinking.
#include <gtest/gtest.h>

#include <vector>

#include "../support/held.h"
#include "engine/sprite.h"
#include "gfx/image_set.h"

namespace {

// Steps sprites through a set of eight images and compares the frames and visibility they report
// with expected sequences. Image i is 8 + i pixels wide, so the width shows whether the sprite's
// image agrees with currentFrame(). Each test configures its sprite before stepping it with
// animate().
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 8; ++i) frames.addBlank(8 + i, 8)->fill(uint8_t(i));
  }
  ImageSet frames;  // member i is 8 + i pixels wide
  ObjectList owner;
};

TEST_F(SpriteTest, FrameDelayHoldsEachFrameForDelayPlusOneSteps) {
  auto* sprite = held<Sprite>(owner, &frames);
  sprite->setFrameRange(0, 3);
  sprite->setFrameDelay(2);
  sprite->setAnimating(true);
  std::vector<int32_t> shown;
  for (int i = 0; i < 12; ++i) {
    sprite->animate();
    shown.push_back(sprite->currentFrame());
    ASSERT_EQ(sprite->image->width(), 8 + sprite->currentFrame());
  }
  // Frame 0 is already current before the first step, so it is recorded twice, the others three
  // times; step 12 wraps.
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));
}

TEST_F(SpriteTest, ChangingTheFrameRangeKeepsThePhaseWhenItFits) {
  // The sprite stands 2 past its first frame: 4 + 2 = 6 fits 4 to 7 but not 4 to 5, which restarts
  // at 4.
  const struct { int32_t first, last, frame; } cases[] = {{4, 7, 6}, {4, 5, 4}, {0, 3, 2}};
  for (const auto& c : cases) {
    auto* sprite = held<Sprite>(owner, &frames);
    sprite->setFrameRange(0, 3);
    sprite->setAnimating(true);
    sprite->animate();
    sprite->animate();  // at frame 2 of 0 to 3
    sprite->setFrameRange(c.first, c.last);
    EXPECT_EQ(sprite->currentFrame(), c.frame) << c.first << "-" << c.last;
    EXPECT_EQ(sprite->image->width(), 8 + c.frame);
  }
}

TEST_F(SpriteTest, BlinkingAlternatesAfterAShortFirstPhaseAndStopsVisible) {
  auto* sprite = held<Sprite>(owner, &frames);
  sprite->setBlinkPeriod(3);
  sprite->setBlinking(true);
  std::vector<int> visible;
  for (int i = 0; i < 11; ++i) {
    sprite->animate();
    visible.push_back(sprite->visible ? 1 : 0);
  }
  EXPECT_EQ(visible, (std::vector<int>{1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
  // Step 11 ends in a hidden phase, so this call has to restore visibility.
  sprite->setBlinking(false);
  EXPECT_TRUE(sprite->visible);
}

}  // namespace
