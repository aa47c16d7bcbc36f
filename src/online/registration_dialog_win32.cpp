// The registration dialog of the Windows program: template 131 with its shared logic.
#include "online/online_dialogs.h"
#include "online/registration_dialog.h"
#include "online_dialog_ids.h"
#include "platform/dialog_view_win32.h"

void runRegistrationDialog(GameWindow& window, OnlineDialogContext& context) {
  RegistrationDialog logic(context);
  runDialog(window, IDD_REGISTRATION, logic);
}
