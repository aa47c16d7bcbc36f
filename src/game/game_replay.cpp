// The game's side of its replays: the state a recording starts from, taken over by a replayed
// game, and the frame-by-frame recording.
#include "engine/keyboard_device.h"
#include "engine/sprite.h"
#include "game/game.h"

ReplayStart Game::captureStart() const {
  ReplayStart s;
  s.randomState = random.state();
  s.level = level.get();
  s.audience = audience;
  s.adRandom = adRandom;
  s.interludeBlink = interludeBlink;
  s.walkCounter = play.walkCounter;
  s.interludePointerFrame = interludePointer->frame;
  s.interludePointerDelay = interludePointer->frameDelayCounter;
  s.startRequested = startRequested;
  s.keyboard = services.keyboard->memory();
  return s;
}

void Game::applyStart(const ReplayStart& s) {
  random.setState(s.randomState);
  level.set(s.level);
  audience = s.audience == Business ? Business : Gamer;
  adRandom = s.adRandom;
  interludeBlink = s.interludeBlink;
  play.walkCounter = s.walkCounter;
  interludePointer->frame = s.interludePointerFrame;
  interludePointer->showFrame(s.interludePointerFrame);
  interludePointer->frameDelayCounter = s.interludePointerDelay;
  startRequested = s.startRequested;
  services.keyboard->restore(s.keyboard);
}

// Runs first in every frame's update, after the keys were polled and the scene switched. On the
// title nothing of an earlier game matters any more but what captureStart takes (the title keeps
// no state of its own that play reads), so each title frame may be the first of the recording.
void Game::recordFrame() {
  if (currentScene() == &titleScene && recorder_.waitingOnTitle()) {
    if (replayStart_) {
      applyStart(*replayStart_);
      replayStart_.reset();
    }
    recorder_.begin(captureStart());
  }
  if (!recorder_.recording()) return;
  recorder_.addFrame(frameKeys());
  if (currentScene() == &interludeScene && gameFinished) recorder_.finish();
}
