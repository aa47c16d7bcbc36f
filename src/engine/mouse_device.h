// The mouse, as reported by the game window: held buttons and pointer are written by the window
// procedure; a press is reported when the button goes up.
#pragma once

#include "engine/input_device.h"

class MouseDevice : public InputDevice {
 public:
  void poll() override;
  void clearOutputs() override;

 private:
  int32_t previousButton1Held = 0;
  int32_t previousButton2Held = 0;
};
