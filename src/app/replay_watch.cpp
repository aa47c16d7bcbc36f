// The replay watch of the drawn front ends.
#include "app/replay_watch.h"

#include "app/drawn_game_window.h"
#include "engine/scene.h"
#include "game/game.h"
#include "sys/clock.h"

namespace {

constexpr uint32_t kFrameMs = 40;

}  // namespace

ReplayWatch::ReplayWatch() : window_(makeDrawnGameWindow()) {}

ReplayWatch::~ReplayWatch() = default;

ReplayFrameObserver ReplayWatch::showEachFrame(DrawnFront& front) {
  window_->attachFront(&front);
  // The replay's own clock stands in for the seam while it plays; the pace is the real one's.
  sys::Clock& clock = sys::platform<sys::Clock>();
  uint32_t due = clock.now();
  return [this, &front, &clock, due](uint32_t, bool last, Game& game) mutable {
    Scene* scene = game.currentScene();
    if (scene && last) {
      lastPalette.entries = scene->palette().entries;
      window_->setPalette(&lastPalette);
    }
    if (window_->quitRequested()) return;
    if (scene && !last) window_->setPalette(&scene->palette());
    front.pumpEvents();
    front.present();
    due += kFrameMs;
    const uint32_t now = clock.now();
    if (int32_t(due - now) > 0) clock.sleep(due - now);
  };
}

ReplayOutcome ReplayWatch::play(const uint8_t* data, size_t size, DrawnFront& front) {
  return playReplay(data, size, showEachFrame(front), true);
}

ReplayOutcome ReplayWatch::playFile(const std::string& path, DrawnFront& front) {
  return playReplayFile(path, showEachFrame(front), true);
}
