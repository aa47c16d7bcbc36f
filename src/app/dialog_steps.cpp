// The dialog steps of a main-loop pass.
#include "app/dialog_steps.h"

#include "app/app_state.h"
#include "engine/game_loop.h"
#include "engine/guarded_counter.h"

// Turns the request flags in app into modal dialogs, testing each flag only after the dialog
// before it has closed.
void openRequestedDialogs(GameLoop& game, AppState& app, const GuardedCounter& pendingScore,
                          ShellDialogs& dialogs) {
  if (app.registerQueryRequested) {
    dialogs.askRegisterQuestion();
    app.registerQueryRequested = false;
    game.resyncClock();
  }
  if (app.registrationRequested) {
    if (pendingScore.get() > 0) {
      dialogs.openRegistrationDialog();
      game.resyncClock();
    }
    // Cleared even when no dialog opened, so a request made at a pending score of 0 is dropped,
    // not kept for a later pass.
    app.registrationRequested = false;
  }
  if (app.infoRequested) {
    dialogs.openInfoDialog();
    app.infoRequested = false;
    game.resyncClock();
  }
}
