// The game. (Stand-in until the game itself lands: the three scenes with their palettes, the
// title step's start of play, and new games, so that the shell around it can be exercised.)
#pragma once

#include "engine/game_loop.h"
#include "engine/scene.h"

class Services;

class Game : public GameLoop {
 public:
  explicit Game(Services* services);
  ~Game() override;

  void update() override;
  void newGame();

  Scene titleScene;
  Scene playScene;
  Scene interludeScene;
};
