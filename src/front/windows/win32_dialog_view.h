// Dialogs of the Windows program: a template from the resources, shown modally over the game
// window, with its logic (platform/dialog_view.h) answering through this view.
#pragma once

#include <windows.h>

#include "platform/dialog_view.h"

class GameWindow;

// What a few of the templates need beyond their logic.
struct Win32DialogOptions {
  // The read-only edit whose text cells are white on a light grey control; 0 for none.
  int whiteTextControl = 0;
  // The game picture is shown again on every paint of the dialog, not only when it moves.
  bool presentOnPaint = false;
  // The focus is given by activating the control (WM_ACTIVATE) rather than with SetFocus.
  bool focusByActivation = false;
};

class Win32DialogView : public DialogView {
 public:
  Win32DialogView(HWND dialog, const Win32DialogOptions& options)
      : dialog(dialog), options(options) {}
  void setTitle(const char* text) override;
  void setItemText(int32_t id, const char* text) override;
  void itemText(int32_t id, char* out, int32_t size) override;
  void setFocus(int32_t id) override;
  void end() override;
  sys::MessageAnswer ask(const char* text, const char* caption,
                         sys::MessageButtons buttons) override;

 private:
  HWND dialog;
  const Win32DialogOptions& options;
};

// Shows the dialog template modally, owned by the game window, until its logic ends it.
void runDialog(GameWindow& window, int templateId, DialogLogic& logic,
               const Win32DialogOptions& options = Win32DialogOptions());
