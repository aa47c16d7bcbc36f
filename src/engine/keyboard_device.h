// The keyboard: arrow keys (the most recently pressed of an axis wins), Space and Enter.
#pragma once

#include "engine/input_device.h"

class KeyboardDevice : public InputDevice {
 public:
  KeyboardDevice();
  void poll() override;
  void clearOutputs() override;

  // Virtual-key codes of the held arrow keys, most recently pressed first; 0 marks a free place.
  int32_t recentKeys[4] = {};

 private:
  void pushRecent(int32_t key);
  void removeRecent(int32_t key);
  int32_t recencyOf(int32_t key) const;

  // Raw states of Right, Down, Left and Up seen by the previous poll.
  bool previous[4] = {};
};
