// The send-game dialog: asks the web site, through the browser, to mail the game to friends.
#include <windows.h>

#include "online/online_dialogs.h"
#include "online/registration_request.h"
#include "online/web_links.h"
#include "online_dialog_ids.h"
#include "platform/game_window.h"
#include "text/text_catalogue.h"

namespace {

OnlineDialogContext* context = nullptr;

const char* text(const char* key) {
  return context->catalogue->lookup(key);
}

void initialise(HWND dialog) {
  SetWindowTextA(dialog, text("[sendgame_head]"));
  SetDlgItemTextA(dialog, IDOK, text("[sendgame_send]"));
  SetDlgItemTextA(dialog, IDCANCEL, text("[cancel]"));
  SetDlgItemTextA(dialog, IDC_SEND_SENDER_GROUP, text("[sendgame_sender]"));
  SetDlgItemTextA(dialog, IDC_SEND_RECIPIENT_GROUP, text("[sendgame_recipient]"));
  SetDlgItemTextA(dialog, IDC_SEND_BODY, text("[sendgame_body]"));
  SetDlgItemTextA(dialog, IDC_SEND_SENDER, context->request->userName);
  SetDlgItemTextA(dialog, IDC_SEND_RECIPIENT, "");
}

void send(HWND dialog) {
  char sender[100];
  char recipient[100];
  GetDlgItemTextA(dialog, IDC_SEND_SENDER, sender, sizeof sender);
  GetDlgItemTextA(dialog, IDC_SEND_RECIPIENT, recipient, sizeof recipient);
  sendGameToFriend(kGameId, sender, recipient);
  if (MessageBoxA(dialog, text("[sent_body]"), text("[sent_head]"), MB_YESNO) == IDNO)
    EndDialog(dialog, 0);
  SetDlgItemTextA(dialog, IDC_SEND_RECIPIENT, "");
}

INT_PTR CALLBACK sendGameProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog);
      break;
    case WM_MOVE:
      context->window->present();
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      if (LOWORD(wParam) == IDOK) send(dialog);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

void runSendGameDialog(OnlineDialogContext& dialogContext) {
  context = &dialogContext;
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEND_GAME),
                  dialogContext.window->handle(), sendGameProcedure, 0);
  context = nullptr;
}
