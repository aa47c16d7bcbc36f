// The frame clock's own cost per frame: pacing, polling, the scene switch check and the drawing
// decision, with a scene that holds nothing, so later work can be measured against it.
#include <benchmark/benchmark.h>

#include "../support/fake_clock.h"
#include "app/services.h"
#include "engine/game_loop.h"
#include "engine/game_window_link.h"
#include "engine/scene.h"

namespace {

class IdleLoop : public GameLoop {
 public:
  IdleLoop() : GameLoop(&::services().keyboard, &::services().mouse) {}
  void update() override {}
};

class NoWindow : public GameWindowLink {
 public:
  void setPalette(Palette*) override {}
  void postCommand(uint16_t) override {}
};

// Every frame late: update only, as when the loop catches up a backlog.
void BM_RunFrameLate(benchmark::State& state) {
  FakeClock clock;
  IdleLoop loop;
  Scene scene;
  loop.setNextScene(&scene);
  for (auto _ : state) {
    clock.time += 100;
    benchmark::DoNotOptimize(loop.runFrame());
  }
}
BENCHMARK(BM_RunFrameLate);

// Every frame on time: the (fake) sleep, the palette hand-over and the draw call.
void BM_RunFrameOnTime(benchmark::State& state) {
  FakeClock clock;
  NoWindow window;
  IdleLoop loop;
  loop.attachWindow(&window);
  Scene scene;
  loop.setNextScene(&scene);
  for (auto _ : state) benchmark::DoNotOptimize(loop.runFrame());
}
BENCHMARK(BM_RunFrameOnTime);

}  // namespace
