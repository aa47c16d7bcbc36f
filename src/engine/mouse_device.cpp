// The mouse device: presses are reported when a button goes up.
#include "engine/mouse_device.h"

void MouseDevice::poll() {
  button1Pressed = (previousButton1Held == 1 && button1Held == 0) ? 1 : 0;
  button2Pressed = (previousButton2Held == 1 && button2Held == 0) ? 1 : 0;
  previousButton1Held = button1Held;
  previousButton2Held = button2Held;
}

void MouseDevice::clearOutputs() {
  InputDevice::clearOutputs();
  previousButton1Held = previousButton2Held = 0;
}
