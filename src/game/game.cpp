// The game stand-in: title and play scenes, started by Space or Enter or the start command.
#include "game/game.h"

#include "app/services.h"
#include "engine/game_window_link.h"
#include "resource_ids.h"

Game::Game(Services* servicesIn) : GameLoop(servicesIn) {
  titleScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_TITLE));
  playScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_PLAY));
  interludeScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_INTERLUDE));
  newGame();
}

Game::~Game() = default;

void Game::newGame() {
  resetForNewGame();
  setNextScene(&titleScene);
}

void Game::update() {
  playing = currentScene() == &playScene;
  if (currentScene() && currentScene()->isFrozen()) return;
  onTitle = false;
  if (currentScene() != &titleScene) return;
  onTitle = true;
  const KeyboardDevice& keys = services->keyboard;
  if (keys.button1Pressed || keys.button2Pressed) {
    if (window()) window()->postCommand(CMD_START_GAME);
  } else if (startRequested) {
    startRequested = false;
    gameFinished = false;
    setNextScene(&playScene);
  }
}
