// The game's random generator: a seed replays its sequence exactly, and the numbers the game
// takes modulo small counts come out evenly.
#include <gtest/gtest.h>

#include <vector>

#include "base/random.h"

namespace {

std::vector<uint32_t> draw(Random& random, int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(random.next());
  return out;
}

TEST(RandomTest, ASeedReplaysItsSequenceAndOtherSeedsDiffer) {
  Random a(42), b(42), c(43);
  const std::vector<uint32_t> first = draw(a, 100);
  EXPECT_EQ(first, draw(b, 100));
  EXPECT_NE(first, draw(c, 100));
  a.reseed(42);
  EXPECT_EQ(draw(a, 100), first);
}

TEST(RandomTest, SmallModuliComeOutEvenly) {
  Random random(7);
  int counts[100] = {};
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) ++counts[random.next() % 100];
  for (int k = 0; k < 100; ++k) {
    EXPECT_GT(counts[k], draws / 100 * 8 / 10) << k;
    EXPECT_LT(counts[k], draws / 100 * 12 / 10) << k;
  }
}

}  // namespace
