// The device's own keyboard for the drawn dialogs' text fields in the browser program. A phone
// types only into a real text input that has the focus, so while a field of a dialog takes typing
// the page focuses its visually hidden <input> (text_input.js), which holds the field's text and
// cursor; what the player types there comes back as typed text and editing keys, which the field
// takes as it takes the keyboard's. When no field takes typing the input is emptied and let go: a
// password stays in it no longer than its field has the focus.
#pragma once

#include "shell/drawn_dialog.h"

class WebDisplay;

// The display whose dialogs the page's input types into; nullptr before it closes.
void attachTextInput(WebDisplay* display);
// Puts the field's text, cursor and kind into the page's input and focuses it; nullptr empties the
// input and lets it go.
void showTypingField(const TypingField* field);
