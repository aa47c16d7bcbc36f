// Runs can be replayed: the same seed and keys give the same game frame by frame, and the bot
// that other tools play with does get through levels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/services.h"
#include "bot.h"
#include "game/bubble.h"
#include "game/hero.h"
#include "headless_session.h"
#include "sys/null/null_resources.h"

namespace {

// A digest of what the player sees and what the counters hold, one number a frame.
uint64_t digest(HeadlessSession& s) {
  Game& g = s.game();
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(uint64_t(g.score->get()));
  mix(uint64_t(g.lives->get()));
  mix(uint64_t(g.level.get()));
  mix(reinterpret_cast<uintptr_t>(g.currentScene()) == reinterpret_cast<uintptr_t>(&g.playScene));
  const Image& screen = services().screen;
  for (int32_t y = 0; y < screen.height(); ++y)
    for (int32_t x = 0; x < screen.width(); x += 3) mix(screen.pixels.get(x, y));
  return h;
}

std::vector<uint64_t> botRun(uint32_t seed, int32_t frames) {
  HeadlessSession::Options options;
  options.seed = seed;
  HeadlessSession s(options);
  Bot bot;
  std::vector<uint64_t> digests;
  for (int32_t i = 0; i < frames; ++i) {
    bot.choose(s.game(), s.keys());
    s.step();
    digests.push_back(digest(s));
  }
  return digests;
}

class ReplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sys::setResourceDir(PLIMO_ASSET_DIR); }
};

TEST_F(ReplayTest, TheSameSeedReplaysTheSameGameAndAnotherSeedDoesNot) {
  const std::vector<uint64_t> first = botRun(7, 1500);
  const std::vector<uint64_t> again = botRun(7, 1500);
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], again[i]) << "frame " << i;
  EXPECT_NE(botRun(8, 1500), first);
}

// The bot is what the soak runs and the long Wine run play with: it must get past the first
// level in reasonable time and keep playing.
TEST_F(ReplayTest, TheBotClearsTheFirstLevels) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HeadlessSession::Options options;
    options.seed = seed;
    HeadlessSession s(options);
    Bot bot;
    for (int32_t i = 0; i < 3000 && s.levelsCleared() < 2; ++i) {
      bot.choose(s.game(), s.keys());
      s.step();
    }
    EXPECT_GE(s.levelsCleared(), 2);
  }
}

}  // namespace
