// The game stand-in: the title starts play with Space, Enter or the start command; in play and
// on the interlude a press moves on to the other.
#include "game/game.h"

#include "engine/game_window_link.h"
#include "engine/keyboard_device.h"
#include "engine/picture_object.h"
#include "resource_ids.h"

namespace {

void showBackdrop(Scene& scene, ImageSet& set, uint16_t resourceId) {
  // A missing resource leaves the set empty and the scene without a backdrop.
  if (set.load(resourceId) && set.size() > 0) scene.addObject(new PictureObject(&set));
}

}  // namespace

Game::Game(const GameServices& servicesIn)
    : GameLoop(servicesIn.keyboard, servicesIn.mouse), services(servicesIn) {
  titleScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_TITLE));
  playScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_PLAY));
  interludeScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_INTERLUDE));
  showBackdrop(titleScene, titleBackdrop, IDR_TITLE_BACKDROP);
  showBackdrop(playScene, playBackdrop, IDR_PLAY_BACKDROP);
  showBackdrop(interludeScene, interludeBackdrops, IDR_INTERLUDE_BACKDROPS);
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
  const KeyboardDevice& keys = *services.keyboard;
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
