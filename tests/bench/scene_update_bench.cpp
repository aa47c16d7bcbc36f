// Cost of one scene update with N sprites in enabled kind pairs, to show how the collision pass
// grows with the number of sprites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "gfx/image.h"

namespace {

// A 16 x 16 disc with collision masks, like a small bubble.
Image* discImage() {
  auto* image = new Image(16, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const int32_t dx = 2 * x - 15;
      const int32_t dy = 2 * y - 15;
      image->pixels.set(x, y, dx * dx + dy * dy <= 256 ? 40 : kTransparentIndex);
    }
  image->scanTransparency();
  image->buildCollisionMasks();
  return image;
}

// A sprite that stays on the play field by bouncing off its edges.
class Bouncer : public Sprite {
 public:
  using Sprite::Sprite;
  void move() override {
    Sprite::move();
    if (pixelX < 0 || pixelX >= 420) velocity.x = -velocity.x;
    if (pixelY < 0 || pixelY >= 319) velocity.y = -velocity.y;
  }
};

// N sprites spread over the play field in three kinds, 0 with 1, 1 with 2, and 2 with itself,
// moving so that some pairs touch every frame; half ask for the pixel test.
void sceneUpdate(benchmark::State& state) {
  static const std::unique_ptr<Image> disc(discImage());
  const auto count = static_cast<int32_t>(state.range(0));
  Scene scene;
  scene.update();
  scene.enableCollision(0, 1);
  scene.enableCollision(1, 2);
  scene.enableCollision(2, 2);
  uint32_t seed = 12345;
  auto random = [&seed](int32_t limit) {
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 16) % uint32_t(limit));
  };
  for (int32_t i = 0; i < count; ++i) {
    auto* sprite = new Bouncer(disc.get());
    sprite->kind = i % 3;
    sprite->setPosition(float(random(420)), float(random(319)), float(random(100)));
    sprite->velocity = Vec3{float(random(5) - 2) * 0.5f, float(random(5) - 2) * 0.5f, 0};
    sprite->setPixelCollision(i % 2 == 0);
    scene.addObject(sprite);
  }
  scene.update();
  int64_t hits = 0;
  for (auto _ : state) {
    scene.update();
    for (SceneObject* o = scene.firstObject(CategorySprite, 2); o; o = scene.nextObject())
      hits += o->hitKinds != 0;
  }
  // Kind-2 sprites that were hit, per frame: shows that the pass does find collisions.
  state.counters["hitKind2"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(count);
}

BENCHMARK(sceneUpdate)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

}  // namespace
