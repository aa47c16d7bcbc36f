// The end of a main-loop pass.
#include "app/main_loop_pass.h"

#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/pending_score.h"
#include "game/game.h"

void finishPass(Game& game, AppState& app, ShellDialogs& dialogs) {
  offerScore(game, app, pendingScore(), pendingReplay());
  openRequestedDialogs(game, app, pendingScore(), dialogs);
  // F1 counts whether the window is in front or not; held down, every pass starts anew. It is
  // the frame's own reading, so a replay sees the same F1 as the game did.
  if (game.frameKeys().has(KeyBitF1)) game.newGame();
}
