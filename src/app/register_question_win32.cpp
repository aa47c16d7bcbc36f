// The register question of the Windows program: template 135 with its shared logic.
#include "app/app_state.h"
#include "app/message_dialogs.h"
#include "app/register_question.h"
#include "app/services.h"
#include "platform/dialog_view_win32.h"
#include "resource_ids.h"

void askRegisterQuestion(GameWindow& window) {
  RegisterQuestion logic(appState(), services().catalogue);
  Win32DialogOptions options;
  options.presentOnPaint = true;
  options.focusByActivation = true;
  runDialog(window, IDD_REGISTER_QUESTION, logic, options);
}
