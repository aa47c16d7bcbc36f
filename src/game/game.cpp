// The game stand-in: the title starts play with Space, Enter or the start command; in play and
// on the interlude a press moves on to the other.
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
  const KeyboardDevice& keys = services->keyboard;
  const bool pressed = keys.button1Pressed || keys.button2Pressed;
  if (currentScene() == &titleScene) {
    onTitle = true;
    if (pressed) {
      if (window()) window()->postCommand(CMD_START_GAME);
    } else if (startRequested) {
      startRequested = false;
      gameFinished = false;
      setNextScene(&playScene);
    }
  } else if (pressed) {
    // Until the play rules exist, a press ends the "level" and continues from the interlude.
    setNextScene(currentScene() == &playScene ? &interludeScene : &playScene);
  }
}
