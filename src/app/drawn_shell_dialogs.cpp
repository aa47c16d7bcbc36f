// The drawn shell's dialogs.
#include "app/drawn_shell_dialogs.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/info_dialog.h"
#include "app/online_steps.h"
#include "app/register_question.h"
#include "app/services.h"
#include "game/game.h"
#include "online/registration_dialog.h"
#include "online/send_game_dialog.h"
#include "online_dialog_ids.h"
#include "resource_ids.h"
#include "shell/drawn_window.h"
#include "shell/shell_layout.h"

// Shows each shell dialog by building its logic object on the stack and passing it to run with a
// layout id; run loads the layout and lets the window drive the two together.
void DrawnShellDialogs::run(uint16_t layoutId, DialogLogic& logic) {
  DialogLayout layout;
  if (!loadDialogLayout(layoutId, layout)) {
    // Without its layout the dialog cannot be shown; it closes at once, as if cancelled.
    std::fprintf(stderr, "plimo: the layout of dialog %u is missing or damaged\n",
                 unsigned(layoutId));
    // openRequestedDialogs clears its flag after the call either way, so a missing layout is
    // reported once per request, not on every pass.
    return;
  }
  DrawnDialog dialog(layout, window.shellFont(), window.dialogHost());
  window.runDialog(dialog, logic);
}

void DrawnShellDialogs::askRegisterQuestion() {
  RegisterQuestion logic(appState(), services().catalogue);
  run(IDD_REGISTER_QUESTION, logic);
}

void DrawnShellDialogs::openRegistrationDialog() {
  // Declared before logic, which is built from it, so it is destroyed after logic.
  OnlineDialogContext context = onlineDialogContext(game);
  RegistrationDialog logic(context);
  run(IDD_REGISTRATION, logic);
  game.resyncClock();
}

void DrawnShellDialogs::openInfoDialog() {
  InfoDialog logic(appState(), services().catalogue);
  run(IDD_INFO_TEXT, logic);
}

void DrawnShellDialogs::openSendGame() {
  OnlineDialogContext context = onlineDialogContext(game);
  SendGameDialog logic(context);
  run(IDD_SEND_GAME, logic);
  // openRequestedDialogs does not open this dialog, so its own resync does not cover the time
  // spent here.
  game.resyncClock();
}
