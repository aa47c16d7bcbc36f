// Building a level: the backdrop, a new hero, the bubbles, platforms and ladders of the level's
// layout, and the collision pairs of play.
#include "engine/picture_object.h"
#include "engine/sprite.h"
#include "game/bubble.h"
#include "game/game.h"
#include "game/hero.h"
#include "game/level_tables.h"

namespace {

constexpr int32_t kTile = 12;

// The kind pairs that meet in play.
constexpr int32_t kCollisionPairs[][2] = {
    {KindHero, KindBubble},           {KindHero, KindItem},
    {KindHero, KindLadder},           {KindHero, KindSolidPlatform},
    {KindHero, KindGlassPlatform},    {KindHarpoon, KindBubble},
    {KindHarpoon, KindSolidPlatform}, {KindHarpoon, KindGlassPlatform},
    {KindBubble, KindSolidPlatform},  {KindBubble, KindGlassPlatform},
    {KindItem, KindSolidPlatform},    {KindItem, KindGlassPlatform},
};

}  // namespace

void Game::buildLevel() {
  if (lives->get() <= 0) return;
  restartLevel = false;
  levelClearCountdown = -1;
  play.freezeTimer = 0;
  const int32_t levelNumber = level.get();
  if (lives->get() >= 3 && levelNumber == 0) fanfareSound.play();

  playScene.reset();
  // The platforms of earlier levels have gone with the reset; their pictures go too, so a long
  // session does not grow.
  platformImages.clear();

  auto* backdrop = new PictureObject(&playBackdrop);
  backdrop->setPosition(0, 0, 200);
  playScene.addObject(backdrop);

  hero = new Hero(&heroImages, services.keyboard, &play);
  playScene.addObject(hero);

  // Negative levels only come from a damaged counter; they play the first layout.
  const int32_t layout = levelNumber >= 0 ? levelNumber % layoutCount : 0;
  const int32_t cycle = levelNumber >= 0 ? levelNumber / layoutCount : 0;
  const float speed = float(cycle + 2 > 3 ? cycle + 2 : 3);
  for (const BubbleEntry& entry : kBubbleLayouts[layout]) {
    if (entry.x == 0) break;
    auto* bubble = new Bubble(&bubbleImages, &play);
    // The first five levels play with bubbles one size smaller.
    bubble->size = cycle == 0 ? entry.size - 1 : entry.size;
    bubble->velocity = Vec3{speed, 0, 0};
    bubble->setXY(float(entry.x), float(entry.y));
    playScene.addObject(bubble);
  }
  addPlatforms(layout);
  addLadders(layout);

  for (const auto& pair : kCollisionPairs) playScene.enableCollision(pair[0], pair[1]);
}

void Game::addPlatforms(int32_t layout) {
  for (const PlatformEntry& entry : kPlatformLayouts[layout]) {
    if (entry.heightTiles == 0) break;
    const int32_t t = entry.glass ? 3 : 0;
    Image* picture = platformImages.addBlank(kTile * entry.widthTiles, kTile * entry.heightTiles);
    picture->fill(kTransparentIndex);
    // Only the top row of tiles is drawn: left end, middles, right end over the last middle.
    picture->blit(*platformTiles.get(t), 0, 0);
    for (int32_t k = 1; k < entry.widthTiles; ++k)
      picture->blit(*platformTiles.get(t + 2), kTile * k, 0);
    picture->blit(*platformTiles.get(t + 1), kTile * (entry.widthTiles - 1), 0);
    picture->scanTransparency();
    picture->buildCollisionMasks();
    picture->buildRunTable();
    auto* platform = new Sprite(picture);
    platform->kind = KindSolidPlatform + t / 3;
    platform->setPosition(float(entry.x), float(entry.y), 1);
    platform->setPixelCollision(true);
    playScene.addObject(platform);
  }
}

void Game::addLadders(int32_t layout) {
  for (const LadderEntry& entry : kLadderLayouts[layout]) {
    if (entry.segments == 0) break;
    for (int32_t j = 0; j < entry.segments; ++j) {
      auto* segment = new Sprite(&ladderImages);
      segment->kind = KindLadder;
      segment->setPosition(float(entry.x + 18), float(entry.y + 6 + kTile * j), 0);
      playScene.addObject(segment);
    }
  }
}
