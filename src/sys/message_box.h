// Seam: the system's message boxes.
#pragma once

#include "sys/seam.h"
#include "sys/window_handle.h"

namespace sys {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows text in a modal box with caption and buttons, owned by the window (none: no owner), and
  // returns the button chosen (MessageBoxA). A box that cannot be shown answers Cancel or No.
  virtual MessageAnswer ask(WindowHandle owner, const char* text, const char* caption,
                            MessageButtons buttons) = 0;
  // Shows text in a box with caption and an OK button, owned by no window, then ends the process
  // with exit code 0. Only a test's stand-in returns.
  virtual void stopWithMessage(const char* text, const char* caption) = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with
// use<MessageBoxes>().
template <>
MessageBoxes& platform<MessageBoxes>();

}  // namespace sys
