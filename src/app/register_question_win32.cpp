// The question whether to register a new best score.
#include <windows.h>

#include "app/app_state.h"
#include "app/dialog_owner_win32.h"
#include "app/message_dialogs.h"
#include "app/services.h"
#include "resource_ids.h"

namespace {

INT_PTR CALLBACK registerQuestionProcedure(HWND dialog, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  AppState& app = appState();
  const TextCatalogue& catalogue = services().catalogue;
  switch (message) {
    case WM_INITDIALOG:
      dialog_owner::remember(dialog, lParam);
      SetDlgItemTextA(dialog, IDC_QUESTION_YES, catalogue.lookup("[yes]"));
      SetDlgItemTextA(dialog, IDC_QUESTION_NO, catalogue.lookup("[no]"));
      if (app.registerQueryRequested) {
        SetWindowTextA(dialog, catalogue.lookup("[regquery_head]"));
        SetDlgItemTextA(dialog, IDC_QUESTION_TEXT, catalogue.lookup("[regquery_body]"));
        SendMessageA(GetDlgItem(dialog, IDC_QUESTION_YES), WM_ACTIVATE, WA_ACTIVE,
                     reinterpret_cast<LPARAM>(dialog));
      }
      return 0;
    case WM_COMMAND:
      // Only the two buttons answer; Escape and the close box arrive as IDCANCEL and do nothing.
      if (LOWORD(wParam) == IDC_QUESTION_YES) {
        if (app.registerQueryRequested) app.registrationRequested = true;
        EndDialog(dialog, 0);
      } else if (LOWORD(wParam) == IDC_QUESTION_NO) {
        EndDialog(dialog, 0);
      }
      return 0;
    case WM_MOVE:
      dialog_owner::presentGame(dialog);
      return 0;
    case WM_PAINT:
      dialog_owner::presentGame(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    default:
      return 0;
  }
}

}  // namespace

void askRegisterQuestion(GameWindow& window) {
  dialog_owner::open(window, IDD_REGISTER_QUESTION, registerQuestionProcedure);
}
