// What a dialog's logic needs of the dialog on the screen: its title, its controls' texts, the
// keyboard focus, ending it, and a message box over it. The Windows program shows dialogs from
// their templates, the drawn front ends draw them; the logic that decides what they say and do
// is the same for all (app/ and online/).
#pragma once

#include <cstdint>

#include "sys/message_box.h"

class DialogView {
 public:
  virtual ~DialogView() = default;
  virtual void setTitle(const char* text) = 0;
  // The text of the control with that id (a button's caption, a field's contents); nothing for
  // an id the dialog does not have.
  virtual void setItemText(int32_t id, const char* text) = 0;
  // The control's text in at most size - 1 bytes and a terminator; empty for an unknown id.
  // size is at least 1.
  virtual void itemText(int32_t id, char* out, int32_t size) = 0;
  virtual void setFocus(int32_t id) = 0;
  // Closes the dialog once the current command has been handled.
  virtual void end() = 0;
  // A modal message box owned by the dialog; the button chosen.
  virtual sys::MessageAnswer ask(const char* text, const char* caption,
                                 sys::MessageButtons buttons) = 0;
};

// What a dialog does: its texts and focus when it opens, and what each command (a button, or
// Escape and the close box as the Cancel command 2) makes of it. One class per dialog, the same in
// every program.
class DialogLogic {
 public:
  virtual ~DialogLogic() = default;
  virtual void open(DialogView& view) = 0;
  virtual void command(DialogView& view, int32_t id) = 0;
};
