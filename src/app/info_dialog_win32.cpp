// The information-text dialog of the Windows program: template 129 with its shared logic.
#include "app/app_state.h"
#include "app/info_dialog.h"
#include "app/message_dialogs.h"
#include "app/services.h"
#include "platform/dialog_view_win32.h"
#include "resource_ids.h"

void openInfoDialog(GameWindow& window) {
  InfoDialog logic(appState(), services().catalogue);
  Win32DialogOptions options;
  options.whiteTextControl = IDC_INFO_TEXT;
  runDialog(window, IDD_INFO_TEXT, logic, options);
}
