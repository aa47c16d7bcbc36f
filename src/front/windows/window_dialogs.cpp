// The Windows program's dialogs.
#include "front/windows/window_dialogs.h"

#include "app/app_state.h"
#include "app/info_dialog.h"
#include "app/online_steps.h"
#include "app/register_question.h"
#include "app/services.h"
#include "front/windows/win32_dialog_view.h"
#include "game/game.h"
#include "online/registration_dialog.h"
#include "online/send_game_dialog.h"
#include "online_dialog_ids.h"
#include "resource_ids.h"

void WindowDialogs::askRegisterQuestion() {
  RegisterQuestion logic(appState(), services().catalogue);
  Win32DialogOptions options;
  // The picture is presented on each paint of this dialog as well as on each move.
  options.presentOnPaint = true;
  options.focusByActivation = true;
  runDialog(window, IDD_REGISTER_QUESTION, logic, options);
}

void WindowDialogs::openRegistrationDialog() {
  OnlineDialogContext context = onlineDialogContext(game);
  RegistrationDialog logic(context);
  runDialog(window, IDD_REGISTRATION, logic);
  // runDialog blocks the main loop for as long as the dialog is open, so the clock is brought up
  // to date before the next frame runs.
  game.resyncClock();
}

void WindowDialogs::openInfoDialog() {
  InfoDialog logic(appState(), services().catalogue);
  Win32DialogOptions options;
  // Must name the read-only edit in this same template, since the handle comparison looks it up by
  // id.
  options.whiteTextControl = IDC_INFO_TEXT;
  runDialog(window, IDD_INFO_TEXT, logic, options);
}

void WindowDialogs::openSendGame() {
  OnlineDialogContext context = onlineDialogContext(game);
  SendGameDialog logic(context);
  runDialog(window, IDD_SEND_GAME, logic);
  // As after registration, the time spent in the dialog held up the frames.
  game.resyncClock();
}
