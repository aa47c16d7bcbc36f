// The frame clock and scene switching.
#include "engine/game_loop.h"

#include "app/app_state.h"
#include "app/services.h"
#include "engine/game_window_link.h"
#include "engine/scene.h"
#include "sys/clock.h"

GameLoop::GameLoop(Services* servicesIn) : services(servicesIn) {
  clockOrigin = sys::clock().now();
}

GameLoop::~GameLoop() = default;

uint32_t GameLoop::runFrame() {
  sys::Clock& clock = sys::clock();
  AppState& app = appState();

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

  services->keyboard.poll();
  services->mouse.poll();

  if (nextScene) {
    if (current) current->update();
    if (nextScene != current && (!current || !current->isFrozen())) {
      current = nextScene;
      current->admitPendingObjects();
      services->keyboard.clearOutputs();
      services->mouse.clearOutputs();
    }
  }

  update();

  // Only a frame that had to wait for its time is drawn; late frames catch up without drawing.
  if (nextScene && onTime) {
    if (windowLink) windowLink->setPalette(&current->palette());
    current->draw();
  }

  return ++frameCounter;
}

void GameLoop::resyncClock() {
  frameCounter = (sys::clock().now() - clockOrigin) / msPerFrame;
}

void GameLoop::resetForNewGame() {
  appState().tamperFlag = false;
  appState().gamePlayTime = 0;
  playIntervalStart = 0;
  playing = false;
  startRequested = false;
  onTitle = true;
  gameFinished = true;
}
