// The real game over the null back ends: a whole busy play frame (update, collisions and drawing
// of a field far fuller than any layout) with the allocations it makes, and the start-up, which
// loads and prepares every asset.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "game/bubble.h"
#include "game/hero.h"
#include "game/play_state.h"
#include "headless_session.h"
#include "sys/null/null_resources.h"

namespace {

HeadlessSession::Options sessionOptions() {
  HeadlessSession::Options options;
  options.seed = 7;
  return options;
}

bool inPlay(Game& game) {
  return game.currentScene() == &game.playScene && game.hero && !game.hero->hit;
}

// Space on the title leads into play; a few frames are enough.
bool enterPlay(HeadlessSession& session) {
  for (int frame = 0; frame < 10 && !inPlay(session.game()); ++frame) {
    session.keys().set(Key::Space, frame % 2 == 0);
    session.step();
  }
  session.keys().set(Key::Space, false);
  return inPlay(session.game());
}

// The level's layout and, on top of it, 24 more bubbles of every size, a dozen falling items and
// two harpoons at a time for the hero.
constexpr int32_t kExtraBubbles = 24;
constexpr int32_t kItems = 12;

void makeBusy(Game& game) {
  game.buildLevel();
  game.lives->set(3);
  for (int32_t i = 0; i < kExtraBubbles; ++i) {
    auto* bubble = new Bubble(&game.bubbleImages, &game.play);
    bubble->size = i % 4;
    bubble->velocity = Vec3{i % 2 ? 3.0f : -3.0f, 0, 0};
    bubble->setXY(float(30 + (i * 53) % 360), float(30 + (i * 37) % 150));
    game.playScene.addObject(bubble);
  }
  for (int32_t i = 0; i < kItems; ++i)
    game.dropItem(Vec3{float(20 + i * 32), float(20 + (i % 3) * 25), 0}, 100);
  if (game.hero) game.hero->power = 1;
}

int32_t countOf(Scene& scene, int32_t kind) {
  int32_t n = 0;
  for (SceneObject* o = scene.firstObject(CategorySprite, kind); o; o = scene.nextObject()) ++n;
  return n;
}

// The field is refilled every 25 frames (and when the hero is hit), outside the timing, so every
// measured frame is a busy one; the fire key is pressed every other frame.
void busyPlayFrame(benchmark::State& state) {
  sys::setResourceDir(PLIMO_ASSET_DIR);
  HeadlessSession session(sessionOptions());
  Game& game = session.game();
  if (!enterPlay(session)) {
    state.SkipWithError("the game did not reach play");
    return;
  }
  makeBusy(game);
  int32_t sinceRefill = 0;
  uint64_t allocations = 0;
  uint64_t frames = 0;
  uint64_t drawn = 0;
  uint64_t windows = 0, bubbles = 0, items = 0, harpoons = 0;
  for (auto _ : state) {
    if (sinceRefill == 25 || !inPlay(game)) {
      state.PauseTiming();
      // How busy the field still is at the end of a stretch.
      ++windows;
      bubbles += countOf(game.playScene, KindBubble);
      items += countOf(game.playScene, KindItem);
      harpoons += countOf(game.playScene, KindHarpoon);
      if (!inPlay(game)) {
        game.setNextScene(&game.playScene);
        session.step();
      }
      makeBusy(game);
      sinceRefill = 0;
      state.ResumeTiming();
    }
    session.keys().set(Key::Space, sinceRefill % 2 == 0);
    const uint64_t before = bench::allocationCount();
    session.step();
    allocations += bench::allocationCount() - before;
    drawn += session.lastFrameDrawn() ? 1 : 0;
    ++frames;
    ++sinceRefill;
  }
  state.counters["allocsPerFrame"] = double(allocations) / double(frames ? frames : 1);
  state.counters["drawnShare"] = double(drawn) / double(frames ? frames : 1);
  const double stretches = double(windows ? windows : 1);
  state.counters["bubblesLeft"] = double(bubbles) / stretches;
  state.counters["itemsLeft"] = double(items) / stretches;
  state.counters["harpoonsLeft"] = double(harpoons) / stretches;
}
BENCHMARK(busyPlayFrame)->Name("frame/busy_play");

// Start-up of the game: every image set, sound and the song decoded and prepared. The folder
// reader keeps the files' bytes after the first read, so this is decoding, not disk.
void startUp(benchmark::State& state) {
  sys::setResourceDir(PLIMO_ASSET_DIR);
  for (auto _ : state) {
    HeadlessSession session(sessionOptions());
    benchmark::DoNotOptimize(&session);
  }
}
BENCHMARK(startUp)->Name("startup/assets")->Unit(benchmark::kMillisecond);

}  // namespace
