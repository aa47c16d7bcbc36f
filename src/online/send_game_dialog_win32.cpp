// The send-game dialog of the Windows program: template 380 with its shared logic.
#include "online/online_dialogs.h"
#include "online/send_game_dialog.h"
#include "online_dialog_ids.h"
#include "platform/dialog_view_win32.h"

void runSendGameDialog(GameWindow& window, OnlineDialogContext& context) {
  SendGameDialog logic(context);
  runDialog(window, IDD_SEND_GAME, logic);
}
