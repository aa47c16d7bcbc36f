// The end of a main-loop pass.
#include "app/main_loop_pass.h"

#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/online_steps.h"
#include "app/pending_score.h"
#include "game/game.h"

bool carryOutPassCommand(uint16_t command, Game& game, AppState& app,
                         const TextCatalogue& catalogue, ShellDialogs& dialogs) {
  switch (carryOutCommand(command, game, app, catalogue)) {
    case ShellAction::Quit:
      return true;
    case ShellAction::OpenSendGameDialog:
      dialogs.openSendGame();
      break;
    case ShellAction::OpenMakerWebPage:
      openMakerWebPage();
      break;
    case ShellAction::None:
      break;
  }
  return false;
}

void finishPass(Game& game, AppState& app, ShellDialogs& dialogs) {
  offerScore(game, app, pendingScore(), pendingReplay());
  openRequestedDialogs(game, app, pendingScore(), dialogs);
  // F1 counts whether the window is in front or not; held down, every pass starts anew. It is
  // the frame's own reading, so a replay sees the same F1 as the game did.
  if (game.frameKeys().has(KeyBitF1)) game.newGame();
}
