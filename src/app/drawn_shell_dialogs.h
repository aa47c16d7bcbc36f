// The shell's dialogs in the drawn front ends: the same logic as the Windows program's, shown by
// the drawn window from the same layouts.
#pragma once

#include <cstdint>

#include "app/dialog_steps.h"

class DrawnWindow;
class DialogLogic;
class Game;

class DrawnShellDialogs : public ShellDialogs {
 public:
  DrawnShellDialogs(DrawnWindow& window, Game& game) : window(window), game(game) {}
  void askRegisterQuestion() override;
  void openRegistrationDialog() override;
  void openInfoDialog() override;
  void openSendGame() override;

 private:
  void run(uint16_t layoutId, DialogLogic& logic);

  DrawnWindow& window;
  Game& game;
};
