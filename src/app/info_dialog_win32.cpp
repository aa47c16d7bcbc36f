// The information-text dialog: a catalogue title and body in a read-only box, closed with OK.
#include <windows.h>

#include "app/app_state.h"
#include "app/dialog_owner_win32.h"
#include "app/message_dialogs.h"
#include "app/services.h"
#include "resource_ids.h"

namespace {

INT_PTR CALLBACK infoDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  AppState& app = appState();
  switch (message) {
    case WM_INITDIALOG:
      dialog_owner::remember(dialog, lParam);
      if (app.infoTitle) SetWindowTextA(dialog, app.infoTitle);
      if (app.infoBody) SetDlgItemTextA(dialog, IDC_INFO_TEXT, app.infoBody);
      SetDlgItemTextA(dialog, IDOK, services().catalogue.lookup("[ok]"));
      return 0;
    case WM_COMMAND:
      // Only OK closes: Escape arrives as IDCANCEL and is ignored.
      if (LOWORD(wParam) == IDOK) {
        app.infoTitle = nullptr;
        app.infoBody = nullptr;
        EndDialog(dialog, 0);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      // A read-only edit asks for static colours: black on white cells, a light grey control.
      if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, IDC_INFO_TEXT)) return 0;
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
    case WM_MOVE:
      dialog_owner::presentGame(dialog);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void openInfoDialog(GameWindow& window) {
  dialog_owner::open(window, IDD_INFO_TEXT, infoDialogProcedure);
}
