// The outputs every input device has.
#include "engine/input_device.h"

void InputDevice::clearOutputs() {
  button1Pressed = button2Pressed = 0;
  dirX = dirY = dirXPressed = dirYPressed = 0;
  pointerX = pointerY = 0;
}
