// The registration dialog: logs a member in and sends the score offered for registration.
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/guarded_counter.h"
#include "engine/shared_state.h"
#include "online/online_dialogs.h"
#include "online/registration.h"
#include "online/registration_request.h"
#include "online/web_addresses.h"
#include "online/web_links.h"
#include "online_dialog_ids.h"
#include "platform/game_window.h"
#include "text/text_catalogue.h"

namespace {

// One modal dialog at a time, opened from the main loop.
OnlineDialogContext* context = nullptr;

// Reads through the file's context pointer, so it works only while runRegistrationDialog is
// waiting for the dialog.
const char* text(const char* key) {
  return context->catalogue->lookup(key);
}

// Serves the group boxes and the body text as well as the buttons, since Windows sets the text of
// them all in the same way.
void setButtonText(HWND dialog, int id, const char* key) {
  SetDlgItemTextA(dialog, id, text(key));
}

void initialise(HWND dialog) {
  RegistrationRequest& request = *context->request;
  char title[100];
  std::snprintf(title, sizeof title, "%s%ld%s", text("[reg_head_begin]"),
                static_cast<long>(context->pendingScore->get()), text("[reg_head_end]"));
  SetWindowTextA(dialog, title);
  SetDlgItemTextA(dialog, IDC_REG_USER_NAME, request.userName);
  SetDlgItemTextA(dialog, IDC_REG_PASSWORD, request.password);
  setButtonText(dialog, IDOK, "[ok]");
  setButtonText(dialog, IDCANCEL, "[cancel]");
  setButtonText(dialog, IDC_REG_NEW_USER, "[reg_newuser_btn]");
  setButtonText(dialog, IDC_REG_USER_GROUP, "[reg_user_grp]");
  setButtonText(dialog, IDC_REG_PASSWORD_GROUP, "[reg_passwd_grp]");
  setButtonText(dialog, IDC_REG_BODY, "[reg_body]");
  // The first thing still to be typed gets the focus; with both known, OK does.
  const int focus = !request.userName[0]   ? IDC_REG_USER_NAME
                    : !request.password[0] ? IDC_REG_PASSWORD
                                           : IDOK;
  // This choice lasts because the dialog procedure returns 0 for WM_INITDIALOG; a nonzero return
  // would let Windows move the focus to its own default control.
  SetFocus(GetDlgItem(dialog, focus));
}

void send(HWND dialog) {
  RegistrationRequest& request = *context->request;
  // The size counts the terminator, and Windows cuts what does not fit: of 70 characters typed as
  // the name, the first 64 are kept.
  GetDlgItemTextA(dialog, IDC_REG_USER_NAME, request.userName, kMaxUserName + 1);
  GetDlgItemTextA(dialog, IDC_REG_PASSWORD, request.password, kMaxPassword + 1);
  Sleep(10);
  if (!request.userName[0] || !request.password[0]) return;

  // The record is filled anew for each press of OK. postRegistration may negate sentScore, and
  // copying from the pending score again keeps a second try from flipping the sign back.
  request.sentScore = context->pendingScore->get();
  request.bestGameTime = static_cast<int32_t>(context->pendingPlayTime);
  request.totalPlayTime =
      static_cast<int32_t>(context->shared->runPlayTime + context->storedPlayTime);
  request.sentTamperFlag = context->shared->tamperFlag;
  // Only a pointer and a length are handed over. The bytes stay with pendingReplay, which must be
  // left alone until registerScore returns.
  if (context->pendingReplay) {
    request.sentReplay = context->pendingReplay->data();
    request.sentReplaySize = static_cast<uint32_t>(context->pendingReplay->size());
  }
  // Set before the call, because registerScore returns only when the exchange is over and the
  // dialog handles no messages until then.
  setButtonText(dialog, IDOK, "[reg_sending_btn]");
  registerScore(request);
  // Takes back what was lent for this sending, so the record holds no pointer into the replay when
  // that is cleared further down.
  request.sentScore = 0;
  request.sentReplay = nullptr;
  request.sentReplaySize = 0;

  // EndDialog only marks the dialog for closing; the window stays until the procedure returns. The
  // handle therefore still works in the switch below, which has to run so that a registered score
  // is cleared.
  if (request.versionNumber > 1) {
    openBrowser(versionAddress(request.versionNumber).c_str());
    EndDialog(dialog, 0);
  }
  switch (request.resultCode) {
    case kResultNoInternetLayer:
      setButtonText(dialog, IDOK, "[reg_again_btn]");
      openBrowser(dllAddress().c_str());
      break;
    case kResultNoAnswer:
      // The server could not be understood: nothing was registered, so the score stays offered.
      setButtonText(dialog, IDOK, "[reg_again_btn]");
      break;
    case 2:
      setButtonText(dialog, IDOK, "[reg_again_btn]");
      openBrowser(redirectAddress("new_user").c_str());
      break;
    case 3:
      setButtonText(dialog, IDOK, "[reg_again_btn]");
      openBrowser(getpassAddress(request.userName).c_str());
      break;
    case 0:
    case 1: {
      // Both counters and the replay are emptied before the message box opens, so the answer given
      // there decides only whether the member page is shown.
      context->gameScore->set(0);
      context->pendingScore->set(0);
      if (context->pendingReplay) context->pendingReplay->clear();
      const int answer =
          MessageBoxA(dialog, text("[regok_body]"), text("[regok_head]"), MB_OKCANCEL);
      if (context->storeLogin) context->storeLogin(request.userName);
      if (answer == IDOK) openMemberPage(kGameId, request.userName, request.password);
      EndDialog(dialog, 0);
      break;
    }
    default:
      // Another failure (a network error number): "Sending..." stays and OK sends again.
      break;
  }
}

INT_PTR CALLBACK registrationProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog);
      break;
    case WM_MOVE:
      // The main loop that opened this dialog is waiting while it runs, so the game picture is
      // presented from here as the dialog is dragged across it.
      context->window->present();
      break;
    case WM_COMMAND:
      // The low word is the control's number. Edit boxes send WM_COMMAND too, for instance when
      // their text changes; their numbers end in the default case.
      switch (LOWORD(wParam)) {
        case IDCANCEL:
          EndDialog(dialog, 0);
          break;
        case IDC_REG_NEW_USER:
          openBrowser(redirectAddress("new_user").c_str());
          break;
        case IDOK:
          send(dialog);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Zero leaves the message to the standard dialog handling.
  return 0;
}

}  // namespace

// Blocks until EndDialog is called. The context has to be set first, because WM_INITDIALOG arrives
// inside DialogBoxParamA and already reads it; it is taken away again once no more messages can
// come.
void runRegistrationDialog(OnlineDialogContext& dialogContext) {
  context = &dialogContext;
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_REGISTRATION),
                  dialogContext.window->handle(), registrationProcedure, 0);
  context = nullptr;
}
