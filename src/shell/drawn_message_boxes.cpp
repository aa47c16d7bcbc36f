// Drawn message boxes.
#include "shell/drawn_message_boxes.h"

#include <cstdio>
#include <cstdlib>

#include "shell/drawn_window.h"

sys::MessageAnswer DrawnMessageBoxes::ask(sys::WindowHandle, const char* text, const char* caption,
                                          sys::MessageButtons buttons) {
  return window.askOver(text, caption, buttons);
}

void DrawnMessageBoxes::stopWithMessage(const char* text, const char* caption) {
  // The message goes to stderr before the box opens, since askOver returns only once the box has
  // closed, and std::exit then ends the program with status 0.
  std::fprintf(stderr, "plimo: %s: %s\n", caption, text);
  window.askOver(text, caption, sys::MessageButtons::Ok);
  std::exit(0);
}
