// The message boxes of the drawn front ends, drawn over their window: the seam's back end there,
// put in place by the program once its window exists.
#pragma once

#include "sys/message_box.h"

class DrawnWindow;

class DrawnMessageBoxes : public sys::MessageBoxes {
 public:
  explicit DrawnMessageBoxes(DrawnWindow& window) : window(window) {}
  sys::MessageAnswer ask(sys::WindowHandle owner, const char* text, const char* caption,
                         sys::MessageButtons buttons) override;
  void stopWithMessage(const char* text, const char* caption) override;

 private:
  DrawnWindow& window;
};
