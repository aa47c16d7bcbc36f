// The keyboard: arrow keys (the most recently pressed of an axis wins), Space and Enter.
#pragma once

#include "engine/input_device.h"
#include "engine/key_sample.h"

// Everything a keyboard carries from one poll to the next: a replay starts the keyboard where the
// recorded game had it.
struct KeyboardMemory {
  int32_t button1Held, button1Pressed, button2Held, button2Pressed;
  int32_t dirX, dirY, dirXPressed, dirYPressed;
  int32_t recentKeys[4];
  bool previous[4];  // Right, Down, Left, Up
};

class KeyboardDevice : public InputDevice {
 public:
  KeyboardDevice();
  // Reads the keys from the key-state seam and polls them.
  void poll() override;
  // Polls keys read before: the frame clock reads them once a frame for the game and the shell.
  void pollSample(const KeySample& sample);
  void clearOutputs() override;

  KeyboardMemory memory() const;
  void restore(const KeyboardMemory& memory);

  // Virtual-key codes of the held arrow keys, most recently pressed first; 0 marks a free place.
  int32_t recentKeys[4] = {};

 private:
  void pushRecent(int32_t key);
  void removeRecent(int32_t key);
  int32_t recencyOf(int32_t key) const;

  // Raw states of Right, Down, Left and Up seen by the previous poll.
  bool previous[4] = {};
};
