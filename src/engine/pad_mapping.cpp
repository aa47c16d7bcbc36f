// The pads' game keys.
#include "engine/pad_mapping.h"

#include "engine/key_sample.h"

namespace {

// One direction of a stick: engaged past kStickEngaged, kept until back inside kStickReleased.
// towards is the stick's travel in that direction (positive towards it).
bool stickEngaged(float towards, bool wasEngaged) {
  return towards > PadMapping::kStickEngaged ||
         (wasEngaged && towards > PadMapping::kStickReleased);
}

uint8_t stickDirections(const PadState& pad, uint8_t was) {
  const struct {
    float towards;
    uint8_t bit;
  } ways[] = {{-pad.leftX, KeyBitLeft},
              {pad.leftX, KeyBitRight},
              {-pad.leftY, KeyBitUp},
              {pad.leftY, KeyBitDown}};
  uint8_t engaged = 0;
  for (const auto& way : ways)
    if (stickEngaged(way.towards, (was & way.bit) != 0)) engaged |= way.bit;
  return engaged;
}

uint8_t dpadDirections(const PadState& pad) {
  return (pad.has(PadLeft) ? KeyBitLeft : 0) | (pad.has(PadRight) ? KeyBitRight : 0) |
         (pad.has(PadUp) ? KeyBitUp : 0) | (pad.has(PadDown) ? KeyBitDown : 0);
}

}  // namespace

uint8_t PadMapping::read(const PadState (&pads)[kMaxPads], uint32_t nowMs) {
  uint8_t keys = 0;
  for (int i = 0; i < kMaxPads; ++i) {
    const PadState& state = pads[i];
    Pad& pad = pads_[i];
    if (!state.connected) {
      // A pad that went holds nothing; one that comes in its place starts afresh.
      pad = Pad();
      continue;
    }
    pad.stick = stickDirections(state, pad.stick);
    pad.directions = uint8_t(pad.stick | dpadDirections(state));
    pad.held = uint8_t(pad.directions | (state.has(PadSouth) ? KeyBitSpace : 0) |
                       (state.has(PadStart) ? KeyBitEnter : 0));
    pad.heldBack &= pad.held;
    keys |= pad.held & ~pad.heldBack;

    if (!state.has(PadBack)) {
      pad.backHeld = false;
      pad.newGameGiven = false;
    } else if (!pad.backHeld) {
      pad.backHeld = true;
      pad.backSince = nowMs;
    } else if (!pad.newGameGiven && nowMs - pad.backSince >= kNewGameHoldMs) {
      pad.newGameGiven = true;
      keys |= KeyBitF1;
    }
  }
  return keys;
}

void PadMapping::holdBack() {
  for (Pad& pad : pads_) {
    pad.heldBack = pad.held;
    // A Back held while the shell had the pads never becomes a new game.
    if (pad.backHeld) pad.newGameGiven = true;
  }
}
