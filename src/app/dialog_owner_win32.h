// The game window behind a shell dialog: handed over as the dialog's creation parameter and kept
// with the dialog, so the dialog can show the game picture again when it moves over it.
#pragma once

#include <windows.h>

#include "platform/game_window.h"

namespace dialog_owner {

inline INT_PTR open(GameWindow& window, int templateId, DLGPROC procedure) {
  const HWND owner = window.handle();
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, procedure,
                         reinterpret_cast<LPARAM>(&window));
}

// Called on WM_INITDIALOG with its lParam.
inline void remember(HWND dialog, LPARAM window) {
  SetWindowLongPtrA(dialog, DWLP_USER, window);
}

// Repaints the game window from its back buffer; nothing before WM_INITDIALOG.
inline void presentGame(HWND dialog) {
  auto* window = reinterpret_cast<GameWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (window) window->present();
}

}  // namespace dialog_owner
