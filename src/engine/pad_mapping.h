// What game pads mean to the game: the key bits of the frame's key sample (engine/key_sample.h)
// that the pads hold, the same for every program that reads pads, so a game played by pad is
// recorded, replayed and verified as one played with keys.
//   d-pad or left stick   Left, Right, Up, Down (the stick past half its travel; it lets go
//                         below 0.4, so a stick resting near the edge does not flicker)
//   South                 Space (fire, start)
//   Start                 Enter (go on)
//   Back held 1 s         F1 (new game), once per hold, so a stray press never ends a run
// Several pads act as one: their keys add up, and a pad that goes holds nothing any more.
#pragma once

#include <cstdint>

#include "engine/pad_state.h"

class PadMapping {
 public:
  static constexpr float kStickEngaged = 0.5f;
  static constexpr float kStickReleased = 0.4f;
  static constexpr uint32_t kNewGameHoldMs = 1000;

  // Reads every pad's state at nowMs (milliseconds of any steady clock); the game keys held by
  // all of them together, as KeyBit bits. F1 is in the answer of one read only, when Back has
  // been held long enough.
  uint8_t read(const PadState (&pads)[kMaxPads], uint32_t nowMs);
  // The directions a pad pointed at the last read (d-pad or stick), as KeyBit bits.
  uint8_t directions(int pad) const { return pads_[pad].directions; }
  // The keys held now reach the game only after they are let go and pressed again: while the
  // shell had the pads, a press that closed a dialog must not also fire in the game below it.
  void holdBack();

 private:
  struct Pad {
    uint8_t stick = 0;       // stick directions engaged (hysteresis)
    uint8_t directions = 0;  // stick or d-pad
    uint8_t held = 0;        // keys the pad holds, before holding back
    uint8_t heldBack = 0;    // keys held back until let go
    bool backHeld = false;
    bool newGameGiven = false;
    uint32_t backSince = 0;
  };
  Pad pads_[kMaxPads];
};
