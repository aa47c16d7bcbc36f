// The game played for real over the null back ends: the start, the play rules that change the
// counters, the end of a level and of a game, and that a run can be replayed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/services.h"
#include "engine/shared_state.h"
#include "engine/text_object.h"
#include "game/bubble.h"
#include "game/harpoon.h"
#include "game/hero.h"
#include "game/item.h"
#include "headless_session.h"
#include "sys/null/null_resources.h"

namespace {

class PlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sys::setResourceDir(PLIMO_ASSET_DIR); }

  // A session in play on the given level: Space on frame 0, released on frame 1, play current
  // on frame 2 and running from frame 3.
  std::unique_ptr<HeadlessSession> playing(int32_t level = 0, uint32_t seed = 1) {
    HeadlessSession::Options options;
    options.seed = seed;
    options.level = level;
    auto session = std::make_unique<HeadlessSession>(options);
    session->keys().set(Key::Space, true);
    session->step();
    session->keys().set(Key::Space, false);
    session->step();
    session->step();
    EXPECT_EQ(session->game().currentScene(), &session->game().playScene);
    // The first frame of a scene that has just become current does nothing.
    session->step();
    return session;
  }

  // Runs frames until the condition holds; false when it did not within the limit.
  static bool runUntil(HeadlessSession& s, int32_t limit, const std::function<bool()>& done) {
    for (int32_t i = 0; i < limit; ++i) {
      if (done()) return true;
      s.step();
    }
    return done();
  }

  // Every bubble high up on the far side, out of the way of the hero and the harpoons.
  static void moveBubblesAway(Game& g) {
    for (SceneObject* o = g.playScene.firstObject(CategorySprite, KindBubble); o;
         o = g.playScene.nextObject())
      o->setXY(380, 40);
  }

  // Every bubble gone at the next frame, as if shot: the level is cleared.
  static void popAllBubbles(Game& g) {
    for (SceneObject* o = g.playScene.firstObject(CategorySprite, KindBubble); o;
         o = g.playScene.nextObject())
      o->expired = true;
  }

  static int32_t count(Game& g, int32_t kind) {
    return g.playScene.countObjects(CategorySprite, kind);
  }
};

TEST_F(PlayTest, PlayStartsOnTheSecondFrameAfterSpaceAndTheCountersAreNew) {
  HeadlessSession s(HeadlessSession::Options{});
  Game& g = s.game();
  EXPECT_EQ(g.currentScene(), &g.titleScene);
  s.keys().set(Key::Space, true);
  s.step();
  s.keys().set(Key::Space, false);
  s.step();
  EXPECT_NE(g.currentScene(), &g.playScene);
  s.step();
  EXPECT_EQ(g.currentScene(), &g.playScene);
  EXPECT_EQ(g.score->get(), 0);
  EXPECT_EQ(g.lives->get(), 3);
  EXPECT_EQ(g.level.get(), 0);
  EXPECT_FALSE(sharedState().tamperFlag);
}

// Each level plays a layout; the sixth level plays the first one again, with bubbles a size
// bigger and faster.
TEST_F(PlayTest, LevelsRepeatTheFiveLayoutsWithBiggerFasterBubbles) {
  struct Case {
    int32_t level;
    int32_t bubbles, solid, glass, ladderSegments;
    int32_t firstSize;
    float speed;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 0, 2, 3},  {1, 2, 0, 2, 0, 2, 3},   {2, 3, 2, 1, 20, 0, 3},
      {3, 4, 2, 1, 0, 1, 3},  {4, 1, 0, 0, 0, 2, 3},   {5, 1, 0, 0, 0, 3, 3},
      {10, 1, 0, 0, 0, 3, 4}, {12, 3, 2, 1, 20, 1, 4}, {-1, 1, 0, 0, 0, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    HeadlessSession::Options options;
    options.level = c.level;
    HeadlessSession s(options);
    Game& g = s.game();
    g.buildLevel();
    g.playScene.admitPendingObjects();
    EXPECT_EQ(count(g, KindBubble), c.bubbles);
    EXPECT_EQ(count(g, KindSolidPlatform), c.solid);
    EXPECT_EQ(count(g, KindGlassPlatform), c.glass);
    EXPECT_EQ(count(g, KindLadder), c.ladderSegments);
    auto* first = static_cast<Bubble*>(g.playScene.firstObject(CategorySprite, KindBubble));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size, c.firstSize);
    EXPECT_FLOAT_EQ(first->velocity.x, c.speed);
  }
}

// A frozen bubble of each size straight above the hero, and one shot: the points of the first
// change of the score are those of the split (or the pop of the smallest).
TEST_F(PlayTest, AHarpoonHitSplitsOrPopsABubbleForItsPoints) {
  const int32_t pointsBySize[] = {8, 6, 4, 2};
  for (int32_t size = 0; size < 4; ++size) {
    SCOPED_TRACE("size " + std::to_string(size));
    auto s = playing();
    Game& g = *&s->game();
    for (SceneObject* o = g.playScene.firstObject(CategorySprite, KindBubble); o;
         o = g.playScene.nextObject()) {
      auto* b = static_cast<Bubble*>(o);
      b->size = size;
      b->setXY(g.hero->position.x, 120);
    }
    g.play.freezeTimer = 1000;
    s->keys().set(Key::Space, true);
    ASSERT_TRUE(runUntil(*s, 60, [&] { return g.score->get() != 0; }));
    EXPECT_EQ(g.score->get(), pointsBySize[size]);
    s->step();
    EXPECT_EQ(count(g, KindBubble), size == 0 ? 0 : 2);
  }
}

TEST_F(PlayTest, AShotGlassPlatformScoresAndAlwaysDropsAnItem) {
  auto s = playing(1);
  Game& g = s->game();
  g.play.freezeTimer = 1000;
  // Under the left glass platform; the bubble above it is frozen and out of the harpoon's way.
  s->keys().set(Key::Left, true);
  ASSERT_TRUE(runUntil(*s, 100, [&] { return g.hero->position.x <= 60; }));
  s->keys().set(Key::Left, false);
  s->step();
  s->keys().set(Key::Space, true);
  ASSERT_TRUE(runUntil(*s, 60, [&] { return count(g, KindGlassPlatform) == 1; }));
  s->step();
  EXPECT_EQ(g.score->get(), 20);
  EXPECT_EQ(count(g, KindItem), 1);
}

TEST_F(PlayTest, ACollectedItemTakesEffectAndScores) {
  struct Case {
    int32_t kind;
    std::function<bool(Game&)> effect;
  };
  const Case cases[] = {
      {Item::TwoHarpoons, [](Game& g) { return g.hero->power == 1; }},
      {Item::Nothing, [](Game& g) { return g.hero->power == 0; }},
      {Item::Freeze, [](Game& g) { return g.play.freezeTimer > 60; }},
      {Item::StickyHarpoon, [](Game& g) { return g.hero->power == 4; }},
      {Item::ExtraLife, [](Game& g) { return g.lives->get() == 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    auto s = playing();
    Game& g = s->game();
    g.play.freezeTimer = 0;
    moveBubblesAway(g);
    g.playScene.addObject(
        new Item(&g.itemImages, Vec3{g.hero->position.x, g.hero->position.y - 80, 0}, c.kind));
    ASSERT_TRUE(runUntil(*s, 100, [&] { return g.score->get() == 10; }));
    EXPECT_TRUE(c.effect(g));
    s->step();
    EXPECT_EQ(count(g, KindItem), 0);
  }
}

TEST_F(PlayTest, TwoHarpoonsOnlyWithThePowerAndAStickyOneClingsLonger) {
  struct Case {
    int32_t power;
    int32_t most;
  };
  int32_t lifetime[2] = {};
  const Case cases[] = {{0, 1}, {1, 2}, {4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.power));
    auto s = playing();
    Game& g = s->game();
    moveBubblesAway(g);
    g.play.freezeTimer = 1000;
    g.hero->power = c.power;
    int32_t most = 0;
    int32_t frames = 0;
    // Space pressed again and again: every press that may fire does.
    for (int32_t i = 0; i < 40; ++i) {
      s->keys().set(Key::Space, i % 4 < 2);
      s->step();
      most = std::max(most, count(g, KindHarpoon));
    }
    s->keys().set(Key::Space, false);
    EXPECT_EQ(most, c.most);
    if (c.power == 1) continue;
    // One more shot from a standing start: how long it lives.
    runUntil(*s, 200, [&] { return count(g, KindHarpoon) == 0; });
    s->keys().set(Key::Space, true);
    s->step();
    s->keys().set(Key::Space, false);
    runUntil(*s, 200, [&] { return count(g, KindHarpoon) == 1; });
    runUntil(*s, 200, [&] {
      ++frames;
      return count(g, KindHarpoon) == 0;
    });
    lifetime[c.power == 4] = frames;
  }
  EXPECT_EQ(lifetime[1] - lifetime[0], 50);
}

// One frame of a bubble's flight: exactly one rule applies, so a frame that bounces has no
// gravity, and every bubble of a size leaves the floor at the same speed.
TEST_F(PlayTest, ABubbleBouncesOffWallsCeilingAndFloor) {
  struct Case {
    const char* where;
    int32_t size;
    float x, y, vx, vy;
    float wantVx, wantVy;
  };
  const Case cases[] = {
      {"left wall", 2, 10, 150, -3, 1, 3, 1},
      {"right wall", 2, 405, 150, 3, 1, -3, 1},
      {"ceiling", 1, 200, 5, 3, -2, 3, 2},
      {"floor, size 0", 0, 200, 308, 3, 5, 3, -8},
      {"floor, size 3", 3, 200, 290, 3, 5, 3, -13.1f},
      {"in flight", 2, 200, 150, 3, 1, 3, 1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto s = playing();
    Game& g = s->game();
    auto* b = static_cast<Bubble*>(g.playScene.firstObject(CategorySprite, KindBubble));
    ASSERT_NE(b, nullptr);
    b->size = c.size;
    b->setXY(c.x, c.y);
    b->velocity = Vec3{c.vx, c.vy, 0};
    // The hero out of the way, so nothing ends the frame early.
    g.hero->setXY(c.x < 200 ? 390 : 30, g.hero->position.y);
    s->step();
    EXPECT_FLOAT_EQ(b->velocity.x, c.wantVx);
    EXPECT_NEAR(b->velocity.y, c.wantVy, 1e-4);
  }
}

// Items drop at the given odds; "nothing" never drops, an extra life only rarely.
TEST_F(PlayTest, DroppedItemsFollowTheOdds) {
  auto s = playing();
  Game& g = s->game();
  const Vec3 where{200, 100, 0};
  int32_t kinds[6] = {};
  auto drops = [&](int32_t percent, int32_t times) {
    g.playScene.reset();
    for (int32_t i = 0; i < times; ++i) g.dropItem(where, percent);
    g.playScene.admitPendingObjects();
    int32_t n = 0;
    for (SceneObject* o = g.playScene.firstObject(CategorySprite, KindItem); o;
         o = g.playScene.nextObject(), ++n)
      ++kinds[static_cast<Item*>(o)->itemKind];
    return n;
  };
  EXPECT_EQ(drops(100, 500), 500);
  EXPECT_EQ(drops(0, 500), 0);
  const int32_t some = drops(15, 2000);
  EXPECT_GT(some, 200);
  EXPECT_LT(some, 400);
  EXPECT_EQ(kinds[Item::Nothing], 0);
  EXPECT_GT(kinds[Item::TwoHarpoons], 100);
  EXPECT_GT(kinds[Item::Freeze], 100);
  EXPECT_GT(kinds[Item::StickyHarpoon], 100);
  EXPECT_LT(kinds[Item::ExtraLife], 30);
}

// The ladder of the third layout stands with its segments at x 68: a hero less than 10 pixels
// beside it climbs on Up, one further away stays on the floor.
TEST_F(PlayTest, TheHeroClimbsOnlyCloseToTheLadder) {
  struct Case {
    float x;
    bool climbs;
  };
  const Case cases[] = {{68, true}, {76, true}, {59, true}, {79, false}, {56, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x));
    auto s = playing(2);
    Game& g = s->game();
    g.play.freezeTimer = 1000;
    g.hero->setXY(c.x, g.hero->position.y);
    s->step();
    const float floorY = g.hero->position.y;
    s->keys().set(Key::Up, true);
    runUntil(*s, 10, [] { return false; });
    if (c.climbs)
      EXPECT_LT(g.hero->position.y, floorY - 30);
    else
      EXPECT_GE(g.hero->position.y, floorY - 1);
  }
}

TEST_F(PlayTest, AHarpoonGrowsToTheTopOfTheFieldAndEnds) {
  auto s = playing();
  Game& g = s->game();
  g.play.freezeTimer = 1000;
  moveBubblesAway(g);
  s->keys().set(Key::Space, true);
  int32_t longest = 0;
  ASSERT_TRUE(runUntil(*s, 5, [&] { return count(g, KindHarpoon) == 1; }));
  ASSERT_TRUE(runUntil(*s, 100, [&] {
    auto* h = static_cast<Harpoon*>(g.playScene.firstObject(CategorySprite, KindHarpoon));
    if (h) longest = std::max(longest, h->ropeLength);
    return !h;
  }));
  EXPECT_EQ(longest, 318);
}

TEST_F(PlayTest, TheHeroStopsAtTheWalls) {
  auto s = playing();
  Game& g = s->game();
  g.play.freezeTimer = 1000;
  s->keys().set(Key::Left, true);
  runUntil(*s, 100, [] { return false; });
  EXPECT_FLOAT_EQ(g.hero->position.x, 24);
  s->keys().set(Key::Left, false);
  s->keys().set(Key::Right, true);
  runUntil(*s, 100, [] { return false; });
  EXPECT_FLOAT_EQ(g.hero->position.x, 397);
}

TEST_F(PlayTest, AClearedLevelPaysTheBonusHalfWayAndGoesToTheInterlude) {
  auto s = playing();
  Game& g = s->game();
  popAllBubbles(g);
  s->step();
  const int32_t popped = g.score->get();
  int32_t frames = 0;
  ASSERT_TRUE(runUntil(*s, 100, [&] {
    ++frames;
    return g.score->get() != popped;
  }));
  EXPECT_EQ(g.score->get(), popped + 60);
  ASSERT_TRUE(runUntil(*s, 100, [&] { return g.currentScene() == &g.interludeScene; }));
  EXPECT_FALSE(g.gameFinished);
  EXPECT_EQ(s->levelsCleared(), 1);
  // Continuing goes to the next level.
  s->keys().set(Key::Space, true);
  ASSERT_TRUE(runUntil(*s, 100, [&] { return g.currentScene() == &g.playScene; }));
  EXPECT_EQ(g.level.get(), 1);
  EXPECT_EQ(count(g, KindBubble), 2);
}

// The interlude after a cleared level shows the advert message that the level and the game's
// random pick choose, one of five for business people and one of four for gamers.
TEST_F(PlayTest, TheInterludeShowsTheMessageOfTheLevelAndTheRandomPick) {
  struct Case {
    int32_t level, adRandom;
    Game::Audience audience;
    const char* head;
  };
  const Case cases[] = {
      {4, 2, Game::Business, "[admsg_business_head_1]"},
      {4, 2, Game::Gamer, "[admsg_gamer_head_2]"},
      {0, 0, Game::Gamer, "[admsg_gamer_head_0]"},
      {2, 3, Game::Business, "[admsg_business_head_0]"},
      {5, 1, Game::Gamer, "[admsg_gamer_head_2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    auto s = playing(c.level);
    Game& g = s->game();
    g.audience = c.audience;
    g.adRandom = c.adRandom;
    popAllBubbles(g);
    ASSERT_TRUE(runUntil(*s, 200, [&] { return g.currentScene() == &g.interludeScene; }));
    s->step();
    auto* head = static_cast<TextObject*>(g.interludeScene.firstObject(CategoryText, 0));
    ASSERT_NE(head, nullptr);
    TextObject expected;
    expected.setGridSize(head->columns(), head->rows());
    expected.print(services().catalogue.lookup(c.head));
    for (int32_t y = 0; y < head->rows(); ++y)
      for (int32_t x = 0; x < head->columns(); ++x)
        ASSERT_EQ(head->cells.get(x, y), expected.cells.get(x, y)) << "cell " << x << ", " << y;
  }
}

// Standing still under bouncing bubbles: every life is lost, each hit freezes play for a while
// and starts the level again, and the last one ends the game on the interlude, then the title.
TEST_F(PlayTest, AHeroStandingStillLosesEveryLifeAndTheGameEnds) {
  auto s = playing();
  Game& g = s->game();
  ASSERT_TRUE(runUntil(*s, 2000, [&] { return g.lives->get() == 2; }));
  EXPECT_TRUE(g.playScene.isFrozen());
  ASSERT_TRUE(runUntil(*s, 100, [&] { return !g.playScene.isFrozen(); }));
  // The level was built anew: the bubble is back where it starts.
  s->step();
  EXPECT_EQ(count(g, KindBubble), 1);
  ASSERT_TRUE(runUntil(*s, 4000, [&] { return g.gameFinished; }));
  EXPECT_EQ(g.lives->get(), 0);
  ASSERT_TRUE(runUntil(*s, 100, [&] { return g.currentScene() == &g.interludeScene; }));
  EXPECT_EQ(s->livesLost(), 3);
  s->keys().set(Key::Space, true);
  ASSERT_TRUE(runUntil(*s, 100, [&] { return g.currentScene() == &g.titleScene; }));
}

TEST_F(PlayTest, F1StartsANewGameFromPlay) {
  auto s = playing(3);
  Game& g = s->game();
  g.score->set(123);
  s->keys().set(Key::F1, true);
  s->step();
  s->keys().set(Key::F1, false);
  runUntil(*s, 3, [] { return false; });
  EXPECT_EQ(g.score->get(), 0);
  EXPECT_EQ(g.level.get(), 0);
  EXPECT_EQ(g.lives->get(), 3);
}

}  // namespace
