// The frame clock and scene switching.
#include "engine/game_loop.h"

#include "engine/game_window_link.h"
#include "engine/keyboard_device.h"
#include "engine/mouse_device.h"
#include "engine/scene.h"
#include "engine/shared_state.h"
#include "sys/clock.h"

GameLoop::GameLoop(KeyboardDevice* keyboardIn, MouseDevice* mouseIn)
    : keyboard(keyboardIn), mouse(mouseIn) {
  clockOrigin = sys::use<sys::Clock>().now();
}

GameLoop::~GameLoop() = default;

uint32_t GameLoop::runFrame() {
  sys::Clock& clock = sys::use<sys::Clock>();
  SharedState& app = sharedState();

  // A stretch of play is credited when the play scene is left, not while it runs.
  if (playing && playIntervalStart == 0) {
    playIntervalStart = clock.now();
  } else if (!playing && playIntervalStart != 0) {
    uint32_t stretch = clock.now() - playIntervalStart;
    app.gamePlayTime += stretch;
    app.runPlayTime += stretch;
    playIntervalStart = 0;
  }

  clock.useFinestPeriod();

  frameStartTime = clock.now();
  const uint32_t due = frameCounter * msPerFrame;
  const uint32_t elapsed = frameStartTime - clockOrigin;
  const bool onTime = due > elapsed;
  if (onTime) clock.sleep(due - elapsed);

  frameKeys_ = readKeySample();
  keyboard->pollSample(frameKeys_);
  mouse->poll();

  if (nextScene) {
    if (current) current->update();
    if (nextScene != current && (!current || !current->isFrozen())) {
      current = nextScene;
      current->admitPendingObjects();
      keyboard->clearOutputs();
      mouse->clearOutputs();
    }
  }

  update();

  // Only a frame that had to wait for its time is drawn; late frames catch up without drawing.
  if (nextScene && onTime && drawing) {
    if (windowLink) windowLink->setPalette(&current->palette());
    current->draw();
  }

  return ++frameCounter;
}

void GameLoop::resyncClock() {
  frameCounter = (sys::use<sys::Clock>().now() - clockOrigin) / msPerFrame;
}

void GameLoop::resetForNewGame() {
  sharedState().tamperFlag = false;
  sharedState().gamePlayTime = 0;
  playIntervalStart = 0;
  playing = false;
  startRequested = false;
  onTitle = true;
  gameFinished = true;
}
