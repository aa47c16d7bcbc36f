// The shell's dialogs in the Windows program: each one's template from the resources, shown
// modally over the game window, with the logic every program shares.
#pragma once

#include "app/dialog_steps.h"

class Game;
class GameWindow;

class WindowDialogs : public ShellDialogs {
 public:
  WindowDialogs(GameWindow& window, Game& game) : window(window), game(game) {}
  // Template 135: whether to register the new best score.
  void askRegisterQuestion() override;
  // Template 131 for the pending score; returns with the game's clock set to now.
  void openRegistrationDialog() override;
  // Template 129: infoTitle as its title and infoBody in a scrolling read-only box.
  void openInfoDialog() override;
  // Template 380.
  void openSendGame() override;

 private:
  GameWindow& window;
  Game& game;
};
