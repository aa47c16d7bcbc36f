// Input devices polled once per frame, so every object sees the same input for a whole frame.
#pragma once

#include <cstdint>

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual void poll() = 0;
  // Forgets presses and directions (not the held buttons); called at every scene switch.
  virtual void clearOutputs();

  int32_t button1Held = 0;
  int32_t button1Pressed = 0;
  int32_t button2Held = 0;
  int32_t button2Pressed = 0;
  int32_t dirX = 0;
  int32_t dirY = 0;
  int32_t dirXPressed = 0;
  int32_t dirYPressed = 0;
  int16_t pointerX = 0;
  int16_t pointerY = 0;
};
