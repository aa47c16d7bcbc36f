// The game. (Stand-in until the game itself lands: the three scenes with their palettes and
// backdrops, the title step's start of play, and new games, so that the shell around it can be
// exercised.)
#pragma once

#include "engine/game_loop.h"
#include "engine/scene.h"
#include "game/game_services.h"
#include "gfx/image_set.h"

class Game : public GameLoop {
 public:
  explicit Game(const GameServices& services);
  ~Game() override;

  void update() override;
  void newGame();

  GameServices services;
  // Declared before the sets: a scene's objects borrow the sets' images, so the scenes must go
  // first when the game is destroyed.
  ImageSet titleBackdrop;
  ImageSet playBackdrop;
  ImageSet interludeBackdrops;
  Scene titleScene;
  Scene playScene;
  Scene interludeScene;
};
