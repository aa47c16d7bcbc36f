// Modal dialogs from templates, each answering to its logic through a Win32DialogView.
#include "front/windows/win32_dialog_view.h"

#include "front/windows/game_window.h"

namespace {

// What the dialog procedure needs, handed over as the creation parameter and kept with the
// dialog.
struct Running {
  GameWindow* window;
  DialogLogic* logic;
  const Win32DialogOptions* options;
};

// Null until WM_INITDIALOG has stored the pointer.
Running* runningOf(HWND dialog) {
  return reinterpret_cast<Running*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Views are built afresh for each message and hold just the handle and the options, so whatever
// must last between messages belongs in the logic.
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before open() runs, because filling in controls can send messages back into this
    // procedure.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Running* running = reinterpret_cast<Running*>(lParam);
    Win32DialogView view(dialog, *running->options);
    running->logic->open(view);
    return 0;  // the logic has set the focus itself
  }
  Running* running = runningOf(dialog);
  // Windows sends some messages, such as WM_SETFONT, ahead of WM_INITDIALOG.
  if (!running) return 0;
  switch (message) {
    case WM_COMMAND: {
      Win32DialogView view(dialog, *running->options);
      // The low word is the control's id; the notification code in the high word is dropped, so an
      // edit's change notices reach the logic just as clicks do.
      running->logic->command(view, LOWORD(wParam));
      return 0;
    }
    case WM_MOVE:
      // The main loop waits while a modal dialog is open, so the picture has to be presented from
      // here.
      running->window->present();
      return 0;
    case WM_PAINT:
      if (!running->options->presentOnPaint) return 0;
      running->window->present();
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_CTLCOLORSTATIC: {
      // A read-only edit asks for static colours: black on white cells, a light grey control.
      const int white = running->options->whiteTextControl;
      // For this message lParam is the control's handle and wParam its device context.
      if (!white || reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, white)) return 0;
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      // The brush fills the control behind the text cells; a stock object must not be deleted.
      return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
    }
    default:
      return 0;
  }
}

}  // namespace

void Win32DialogView::setTitle(const char* text) {
  SetWindowTextA(dialog, text);
}

void Win32DialogView::setItemText(int32_t id, const char* text) {
  SetDlgItemTextA(dialog, id, text);
}

void Win32DialogView::itemText(int32_t id, char* out, int32_t size) {
  if (size <= 0) return;
  // Leaves an empty string should the call copy nothing.
  out[0] = 0;
  GetDlgItemTextA(dialog, id, out, size);
}

void Win32DialogView::setFocus(int32_t id) {
  if (options.focusByActivation) {
    SendMessageA(GetDlgItem(dialog, id), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(dialog));
  } else {
    SetFocus(GetDlgItem(dialog, id));
  }
}

void Win32DialogView::end() {
  // EndDialog only marks the dialog to close; it is destroyed after the procedure returns.
  EndDialog(dialog, 0);
}

sys::MessageAnswer Win32DialogView::ask(const char* text, const char* caption,
                                        sys::MessageButtons buttons) {
  const UINT type = buttons == sys::MessageButtons::OkCancel ? MB_OKCANCEL
                    : buttons == sys::MessageButtons::YesNo  ? MB_YESNO
                                                             : MB_OK;
  switch (MessageBoxA(dialog, text, caption, type)) {
    case IDOK:
      return sys::MessageAnswer::Ok;
    case IDYES:
      return sys::MessageAnswer::Yes;
    case IDNO:
      return sys::MessageAnswer::No;
    // Also covers a message box that could not be shown, which returns 0.
    default:
      return sys::MessageAnswer::Cancel;
  }
}

void runDialog(GameWindow& window, int templateId, DialogLogic& logic,
               const Win32DialogOptions& options) {
  // Can live on the stack because DialogBoxParamA returns only once the dialog has ended.
  Running running{&window, &logic, &options};
  const HWND owner = window.handle();
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
  DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, dialogProcedure,
                  reinterpret_cast<LPARAM>(&running));
}
