// The rules of play, run once per frame while the play scene is current and not frozen: firing,
// the harpoons' pictures, split and popped bubbles, items, broken glass, the end of a level,
// lost lives and the end of the game.
#include "game/bubble.h"
#include "game/game.h"
#include "game/harpoon.h"
#include "game/hero.h"
#include "game/item.h"
#include "game/spark.h"

namespace {

// Working pictures 4 and 5 of the harpoon set are redrawn every frame.
constexpr int32_t kWorkingPicture = 4;

// Points of the score.
constexpr int32_t kPointsPop = 8;
constexpr int32_t kPointsItem = 10;
constexpr int32_t kPointsGlass = 20;
constexpr int32_t kPointsLevelBonus = 60;

// The transparency data and collision masks are derived from the pixels, so both are rebuilt after
// the fill; otherwise the old rope could still collide.
void clearWorkingPicture(Image* picture) {
  picture->fill(kTransparentIndex);
  picture->scanTransparency();
  picture->buildCollisionMasks();
}

}  // namespace

// The order matters. A rebuild asked for by loseLife comes first, at the first step after the
// freeze. The freeze timer runs down before collectItems, so a freeze collected in this step keeps
// its full 70 frames.
void Game::playStep() {
  if (restartLevel) buildLevel();
  fire();
  redrawHarpoons();
  resolveBubbles();
  if (play.freezeTimer > 0) --play.freezeTimer;
  collectItems();
  breakGlass();
  countDownLevelEnd();
  loseLife();
}

void Game::fire() {
  if (!hero || !hero->fireRequested) return;
  // Cleared before the limit is tested, so a press made while no harpoon is allowed is dropped and
  // not saved for later.
  hero->fireRequested = false;
  SceneObject* first = playScene.firstObject(CategorySprite, KindHarpoon);
  // nextObject continues the walk that firstObject began. An empty field always allows a shot;
  // with power 1 a second is allowed when exactly one harpoon is out.
  const bool canFire = !first || (hero->power == 1 && !playScene.nextObject());
  if (!canFire) return;
  auto* harpoon = new Harpoon(&harpoonImages, hero->shotOrigin);
  // Both pictures are emptied, even if a harpoon in flight is using one; redrawHarpoons runs next
  // in playStep and draws its rope again.
  clearWorkingPicture(harpoonImages.get(kWorkingPicture));
  clearWorkingPicture(harpoonImages.get(kWorkingPicture + 1));
  // Its first collision pass uses the empty picture 5, so it cannot hit anything yet.
  harpoon->showFrame(kWorkingPicture + 1);
  if (hero->power == 4) harpoon->sticky = true;
  spawnSpark(Vec3{hero->position.x, hero->position.y - 30, hero->position.z});
  // Hero::move neither walks nor climbs while this runs down, so the hero stands for five frames
  // after a shot. It does not limit firing.
  hero->fireCooldown = 5;
  playScene.addObject(harpoon);
  fireSound.play();
}

// Pictures go by place in the walk: the first harpoon gets 4, the second 5. A harpoon may
// therefore change pictures when the one ahead of it is gone, which is why showFrame is called
// every time.
void Game::redrawHarpoons() {
  int32_t i = 0;
  for (SceneObject* o = playScene.firstObject(CategorySprite, KindHarpoon); o && i < 2;
       o = playScene.nextObject(), ++i) {
    auto* harpoon = static_cast<Harpoon*>(o);
    Image* working = harpoonImages.get(kWorkingPicture + i);
    working->fill(kTransparentIndex);
    // Two rope pictures alternate every three growth steps; sticky ropes are the first kind.
    const bool second = harpoon->ropeTick % 6 >= 3;
    // An ordinary rope shows picture 3 for ticks 0 to 2 and picture 2 for ticks 3 to 5, then
    // starts over; a sticky one uses 1 and 0 in the same way.
    const int32_t rope = harpoon->sticky ? (second ? 0 : 1) : (second ? 2 : 3);
    // The rope picture is shifted down so that only its top part lands in the working picture:
    // length 73 starts at row 287, and one growth step later length 80 starts at row 280.
    working->blit(*harpoonImages.get(rope), 0, 360 - harpoon->ropeLength);
    working->scanTransparency();
    working->buildCollisionMasks();
    harpoon->showFrame(kWorkingPicture + i);
  }
}

void Game::resolveBubbles() {
  for (SceneObject* o = playScene.firstObject(CategorySprite, KindBubble); o;
       o = playScene.nextObject()) {
    auto* bubble = static_cast<Bubble*>(o);
    if (bubble->expired || bubble->split) {
      popSound.play();
      spawnSpark(bubble->position);
      // The bubble itself lives on as one half and a new one of the same size becomes the other.
      // Split is tested before expiry, so a bubble with both flags scores as a split.
      if (bubble->split) {
        bubble->split = false;
        auto* half = new Bubble(&bubbleImages, &play);
        half->size = bubble->size;
        half->setPosition(bubble->position);
        // The gap doubles with each size: 20 to the right for size 1, 40 for size 2.
        half->moveBy(float(10 << bubble->size), 0, 0);
        // dropItem walks no list, so the walk over the bubbles is not disturbed.
        dropItem(bubble->position, 15);
        const float hop = bubble->position.y > 276 ? 0.0f : -4.0f;
        half->velocity = Vec3{-bubble->velocity.x, hop, 0};
        playScene.addObject(half);
        // Smaller bubbles earn more: 2 points at size 2, 4 at size 1.
        score->add(2 * (3 - bubble->size));
      } else {
        score->add(kPointsPop);
      }
    }
    if (bubble->bounced) {
      bounceSound.play();
      bubble->bounced = false;
    }
  }
}

void Game::collectItems() {
  for (SceneObject* o = playScene.firstObject(CategorySprite, KindItem); o;
       o = playScene.nextObject()) {
    auto* item = static_cast<Item*>(o);
    // An item that merely ran out of time is expired but not hit, and earns nothing.
    if (!item->expired || !item->hit) continue;
    score->add(kPointsItem);
    popSound.play();
    switch (item->itemKind) {
      case Item::TwoHarpoons:
        // Power holds a single value, so this replaces a sticky harpoon, and the sticky item
        // replaces this.
        if (hero) hero->power = 1;
        break;
      case Item::Freeze:
        play.freezeTimer = 70;
        break;
      case Item::StickyHarpoon:
        if (hero) hero->power = 4;
        break;
      case Item::ExtraLife:
        lives->add(1);
        break;
      default:
        break;
    }
  }
}

void Game::breakGlass() {
  for (SceneObject* o = playScene.firstObject(CategorySprite, KindGlassPlatform); o;
       o = playScene.nextObject()) {
    if (!o->expired) continue;
    spawnSpark(o->position);
    // The draw is at most 99, so 100 percent always leaves an item.
    dropItem(o->position, 100);
    score->add(kPointsGlass);
    glassSound.play();
  }
}

void Game::countDownLevelEnd() {
  if (playScene.countObjects(CategorySprite, KindBubble) != 0) return;
  // -1 means not yet started. The first step without bubbles sets 60, the fanfare and bonus come
  // 30 steps later, and the interlude is requested after 30 more.
  levelClearCountdown = levelClearCountdown == -1 ? 60 : levelClearCountdown - 1;
  if (levelClearCountdown == 30) {
    fanfareSound.play();
    score->add(kPointsLevelBonus);
  }
  if (levelClearCountdown == 0) setNextScene(&interludeScene);
}

void Game::loseLife() {
  // Losing the last life takes two passes: the hit lowers the count to 0 and freezes the scene,
  // and the next step finds 0 here and ends the game.
  if (lives->get() <= 0) {
    setNextScene(&interludeScene);
    playScene.freeze(50);
    gameFinished = true;
  } else if (hero && hero->hit) {
    hitSound.play();
    hero->showFrame(Hero::kFrameHit);
    playScene.freeze(60);
    hero->velocity = Vec3{-4, -10, 0};
    restartLevel = true;
    lives->add(-1);
  }
}

void Game::dropItem(const Vec3& where, int32_t percent) {
  // These draws use the generator whose state a replay restores, so adding, removing or reordering
  // one changes how recorded games play out.
  if (int32_t(random.next() % 100) >= percent) return;
  // Draws 0, 2 and 3 stand for kinds 1, 3 and 4; 1 would be Nothing and is drawn again. One time
  // in a hundred the result is replaced by 4, which gives kind 5, ExtraLife.
  uint32_t k = random.next() % 4;
  while (k == 1) k = random.next() % 4;
  if (random.next() % 100 == 0) k = 4;
  playScene.addObject(new Item(&itemImages, where, int32_t(k) + 1));
}

void Game::spawnSpark(const Vec3& where) {
  playScene.addObject(new Spark(&sparkImages, where));
}
