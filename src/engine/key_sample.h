// The seven keys the game and the shell read, sampled once per frame: the keyboard device and
// the shell's F1 both read the same sample, so a frame's keys can be recorded and played back
// exactly as the game saw them.
#pragma once

#include <cstdint>

// Bits of a sample. The six game keys are read only while the game window is in front (the
// keyboard keeps its last state otherwise, so they are not heard); F1 is read in any case.
enum KeyBit : uint8_t {
  KeyBitLeft = 1u << 0,
  KeyBitRight = 1u << 1,
  KeyBitUp = 1u << 2,
  KeyBitDown = 1u << 3,
  KeyBitSpace = 1u << 4,
  KeyBitEnter = 1u << 5,
  KeyBitF1 = 1u << 6,
  KeyBitNotInFront = 1u << 7,
};
constexpr uint8_t kGameKeyBits =
    KeyBitLeft | KeyBitRight | KeyBitUp | KeyBitDown | KeyBitSpace | KeyBitEnter;

struct KeySample {
  uint8_t bits = 0;

  bool inFront() const { return !(bits & KeyBitNotInFront); }
  bool has(KeyBit bit) const { return (bits & bit) != 0; }
};

// Reads the key-state seam once for each key: the foreground, then Right, Down, Left, Up, Space
// and Enter (only in front), then F1.
KeySample readKeySample();
