// The online dialogs of the Windows program, wired into its shell.
#include "app/online_steps.h"

#include "game/game.h"
#include "online/online_dialogs.h"
#include "platform/game_window.h"

void openRegistration(GameWindow& window, Game& game) {
  OnlineDialogContext context = onlineDialogContext(game);
  runRegistrationDialog(window, context);
  game.resyncClock();
}

void openSendGame(GameWindow& window, Game& game) {
  OnlineDialogContext context = onlineDialogContext(game);
  runSendGameDialog(window, context);
  game.resyncClock();
}
