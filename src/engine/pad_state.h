// A game pad as the drawn programs read it, in the common "standard" layout that both SDL's game
// controllers and the browsers' standard mapping give: four face buttons named by where they sit,
// shoulders and triggers, Back, Start, Guide, the stick buttons, the d-pad and two sticks. The
// front ends fill it from their own pad interfaces once a frame; nothing here knows them.
#pragma once

#include <cstdint>

// Bit numbers of PadState::buttons, in the browsers' standard order (so a standard page pad's
// button i is bit i).
enum PadButton : uint8_t {
  PadSouth,
  PadEast,
  PadWest,
  PadNorth,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftTrigger,
  PadRightTrigger,
  PadBack,
  PadStart,
  PadLeftStickButton,
  PadRightStickButton,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  PadGuide,
  kPadButtonCount
};

// The most pads read at once; more are left unread.
constexpr int kMaxPads = 8;

struct PadState {
  bool connected = false;
  uint32_t buttons = 0;  // bit PadButton
  // The sticks from -1 to 1, right and down positive.
  float leftX = 0, leftY = 0, rightX = 0, rightY = 0;

  bool has(PadButton button) const { return (buttons >> button) & 1u; }
  void set(PadButton button, bool down) {
    buttons = down ? buttons | 1u << button : buttons & ~(1u << button);
  }
};
