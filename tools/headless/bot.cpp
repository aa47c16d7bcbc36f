// The bot: a short look ahead at every bubble's flight decides where the hero goes and when it
// fires.
#include "bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/bubble.h"
#include "game/game.h"
#include "game/harpoon.h"
#include "game/hero.h"
#include "scripted_keys.h"

namespace {

struct Flight {
  float x, y, vx, vy;
  int32_t size;
};

// One frame of a bubble's flight as the bubbles fly it, without platforms.
void advance(Flight& f) {
  const int32_t r = Bubble::radiusOf(f.size);
  const auto px = int32_t(f.x), py = int32_t(f.y);
  if (f.vx < 0 && px - r < 4)
    f.vx = -f.vx;
  else if (f.vx > 0 && px + r > 412)
    f.vx = -f.vx;
  else if (f.vy < 0 && py - r < 0)
    f.vy = -f.vy;
  else if (f.vy > 0 && py + r > 311)
    f.vy = std::min(-8.0f - 1.7f * float(f.size), -7.0f);
  else
    f.vy += 0.4f;
  f.x += f.vx;
  f.y += f.vy;
}

// Whether a bubble there would touch a hero standing at x.
bool touches(const Flight& f, float heroX) {
  const float r = float(Bubble::radiusOf(f.size));
  return std::fabs(f.x - heroX) < r + 18 && f.y + r > 250;
}

// Frames until the bubble touches a hero at x, or -1 when it does not within the look ahead.
int32_t framesToTouch(Flight f, float heroX, int32_t lookAhead) {
  for (int32_t t = 0; t < lookAhead; ++t) {
    if (touches(f, heroX)) return t;
    advance(f);
  }
  return -1;
}

bool solidPlatformAbove(Game& game, float x, float heroY, float bubbleY) {
  for (SceneObject* o = game.playScene.firstObject(CategorySprite, KindSolidPlatform); o;
       o = game.playScene.nextObject()) {
    auto* platform = static_cast<Sprite*>(o);
    const float halfWidth = platform->image ? float(platform->image->width()) / 2 : 0;
    if (std::fabs(platform->position.x - x) < halfWidth + 6 && platform->position.y < heroY &&
        platform->position.y > bubbleY)
      return true;
  }
  return false;
}

}  // namespace

void Bot::choose(Game& game, ScriptedKeys& keys) {
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::F1}) keys.set(k, false);
  if (game.currentScene() == &game.playScene) {
    play(game, keys);
  } else {
    // Title and interludes: a fresh press of Space every other frame.
    keys.set(Key::Space, !spaceWasDown);
  }
  spaceWasDown = keys.isDown(Key::Space);
}

void Bot::play(Game& game, ScriptedKeys& keys) {
  keys.set(Key::Space, false);
  Hero* hero = game.hero;
  if (!hero || game.playScene.isFrozen() || hero->hit) return;
  const float hx = hero->position.x;
  // Frozen bubbles cannot hurt, but those about to thaw are counted as flying already.
  const bool frozen = game.play.freezeTimer > 12;

  std::vector<Flight> bubbles;
  for (SceneObject* o = game.playScene.firstObject(CategorySprite, KindBubble); o;
       o = game.playScene.nextObject()) {
    auto* b = static_cast<Bubble*>(o);
    if (!b->expired)
      bubbles.push_back({b->position.x, b->position.y, b->velocity.x, b->velocity.y, b->size});
  }
  int32_t harpoons = game.playScene.countObjects(CategorySprite, KindHarpoon);

  // Danger first: the soonest touch among the bubbles, and which way is free of it.
  int32_t soonest = -1;
  float threatX = 0;
  if (!frozen) {
    for (const Flight& f : bubbles) {
      const int32_t t = framesToTouch(f, hx, 14);
      if (t >= 0 && (soonest < 0 || t < soonest)) {
        soonest = t;
        Flight at = f;
        for (int32_t i = 0; i < t; ++i) advance(at);
        threatX = at.x;
      }
    }
  }
  int32_t direction = 0;
  if (soonest >= 0) {
    // Away from the bubble, unless the wall is that way: then under it and out the other side.
    direction = hx < threatX ? -1 : 1;
    if ((direction < 0 && hx < 60) || (direction > 0 && hx > 360)) direction = -direction;
  } else if (!bubbles.empty()) {
    // Under the nearest bubble's path a little ahead of it.
    const Flight* target = &bubbles[0];
    for (const Flight& f : bubbles)
      if (std::fabs(f.x - hx) < std::fabs(target->x - hx)) target = &f;
    Flight ahead = *target;
    for (int32_t i = 0; i < 8 && game.play.freezeTimer == 0; ++i) advance(ahead);
    const float goal = std::clamp(ahead.x, 30.0f, 390.0f);
    if (goal > hx + 6) direction = 1;
    if (goal < hx - 6) direction = -1;
    // Never walk into a bubble that is about to land there.
    const float next = hx + 8.0f * float(direction);
    for (const Flight& f : bubbles)
      if (!frozen && direction != 0 && framesToTouch(f, next, 10) >= 0) direction = 0;
  }
  keys.set(Key::Left, direction < 0);
  keys.set(Key::Right, direction > 0);

  // Fire when a bubble is above and the hero can spare the moment of standing still.
  const bool canFire = harpoons == 0 || (hero->power == 1 && harpoons == 1);
  if (!canFire || spaceWasDown || (soonest >= 0 && soonest < 8)) return;
  for (const Flight& f : bubbles) {
    const float r = float(Bubble::radiusOf(f.size));
    // The rope grows from the floor, so a bubble low beside the hero is in reach too.
    if (std::fabs(f.x - hx) < r + 4 && !solidPlatformAbove(game, hx, hero->position.y, f.y)) {
      keys.set(Key::Space, true);
      return;
    }
  }
}
